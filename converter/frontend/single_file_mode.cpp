/*
 * Converts one scene file in this process and judges success by two signs: no message was reported
 * and the compiled file exists. The exit status carries the answer to the caller.
 */
#include "single_file_mode.h"

#include "converter/pipeline/compiler_settings.h"
#include "converter/pipeline/xml_parser.h"

#include "platform/file_status.h"
#include "platform/message_box.h"

namespace brasswing {

int RunSingleFileMode(const std::string& path) {
    if (!IsCompilerConfigured()) {
        platform::AfxMessageBox(kCompilerNotConfiguredText);
        return kExitNotConfigured;
    }
    // The count may already be above zero, so only its growth during the job signals a problem.
    const std::size_t messagesBefore = platform::MessageCount();
    std::string swfPath;
    {
        CXmlParser job(path);
        job.Convert();
        // Replaces the last two characters: "scene.as" becomes "scene.swf".
        if (!job.AsPath().empty()) swfPath = job.AsPath().substr(0, job.AsPath().size() - 2) + "swf";
    }
    const bool clean = platform::MessageCount() == messagesBefore && platform::GetFileStatus(swfPath);
    return clean ? kExitConverted : kExitFailed;
}

}  // namespace brasswing
