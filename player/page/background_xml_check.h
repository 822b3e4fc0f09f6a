#pragma once
// The XML check of a scene file, away from the GUI thread: a file of
// hundreds of megabytes takes the parser seconds, and the window must
// answer meanwhile (menus, the reload socket, a screenshot's time-out).
// The answer comes on the GUI thread's main loop, unless the check was
// dropped before: then it never comes and the parse stops soon.

#include "problem_xml_check.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace player {

class BackgroundXmlCheck {
public:
    using Answer = std::function<void(std::optional<XmlFault>)>;

    // Call on the GUI thread; `answer` runs there with XmlFaultOf(file).
    BackgroundXmlCheck(std::filesystem::path file, Answer answer);
    ~BackgroundXmlCheck();
    BackgroundXmlCheck(const BackgroundXmlCheck&) = delete;
    BackgroundXmlCheck& operator=(const BackgroundXmlCheck&) = delete;

    struct Work;

private:
    std::shared_ptr<Work> m_work;
};

}  // namespace player
