/*
 * Declares the wait cursor handler that switches wxWidgets' busy cursor.
 */
#pragma once

#include "platform/wait_cursor.h"

namespace platform {

class WxWaitCursorHandler : public WaitCursorHandler {
public:
    void Begin() override;
    void End() override;
};

}  // namespace platform
