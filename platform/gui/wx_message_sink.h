#pragma once

#include "platform/message_box.h"

#include <string>

namespace platform {

// A modal box with only an OK button, captioned with the program's name.
class WxMessageSink : public MessageSink {
public:
    explicit WxMessageSink(std::string caption) : m_caption(std::move(caption)) {}
    void Show(const std::string& text) override;

private:
    std::string m_caption;
};

}  // namespace platform
