#pragma once
// The user-facing message box: modal OK box when a GUI is up, standard error
// otherwise; tests install a recording sink.

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void Show(const std::string& text) = 0;
};

// Writes "PROGRAM: text" to standard error.
class StderrMessageSink : public MessageSink {
public:
    void Show(const std::string& text) override;
};

class RecordingMessageSink : public MessageSink {
public:
    void Show(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

void AfxMessageBox(const std::string& text);

// Installs the sink (nullptr restores standard error) and returns the one it replaces.
MessageSink* SetMessageSink(MessageSink* sink);
void SetProgramName(std::string name);
// How many messages were shown since the program started.
std::size_t MessageCount();

// Installs a sink for the lifetime of a scope.
class ScopedMessageSink {
public:
    explicit ScopedMessageSink(MessageSink& sink) : m_previous(SetMessageSink(&sink)) {}
    ~ScopedMessageSink() { SetMessageSink(m_previous); }
    ScopedMessageSink(const ScopedMessageSink&) = delete;
    ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

private:
    MessageSink* m_previous;
};

}  // namespace platform
