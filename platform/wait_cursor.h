#pragma once
// The application's busy cursor, shown while a blocking job runs. Without a
// GUI there is nothing to show, so the default handler does nothing.

namespace platform {

class WaitCursorHandler {
public:
    virtual ~WaitCursorHandler() = default;
    virtual void Begin() = 0;
    virtual void End() = 0;
};

// Installs the handler (nullptr: none) and returns the one it replaces.
WaitCursorHandler* SetWaitCursorHandler(WaitCursorHandler* handler);

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

}  // namespace platform
