#include "xml_parser.h"

#include "compiler_run.h"
#include "compiler_settings.h"
#include "compressed_input.h"
#include "derived_names.h"
#include "scene_element.h"
#include "split_path.h"

#include "platform/message_box.h"
#include "platform/wait_cursor.h"

#include <unistd.h>

namespace brasswing {

CXmlParser::CXmlParser(std::string inputPath)
    : m_inputPath(std::move(inputPath)), m_asPath(SourcePathFor(m_inputPath)) {
    if (!m_asPath.empty()) m_className = ClassNameFor(m_asPath);
}

CXmlParser::~CXmlParser() {
    if (m_outFile != nullptr) std::fclose(m_outFile);
}

void CXmlParser::Convert() {
    platform::CWaitCursor waitCursor;
    std::string unpackFailure;
    const bool compressed = UnpackIfCompressed(m_inputPath, &unpackFailure);
    if (!unpackFailure.empty()) {
        // The temporary file holds nothing of the scene; loading it would only say it is empty.
        platform::AfxMessageBox("Failed to load " + m_inputPath + "\n" + unpackFailure);
    } else if (LoadDocument()) {
        WriteSceneFile();
    }

    // An input path too short to derive a source path from names no source
    // and no SWF; deleting and compiling "swf"/"" in the working folder
    // would touch files that have nothing to do with this input.
    if (m_asPath.empty()) {
        platform::AfxMessageBox("Error in compiling: " + m_inputPath);
    } else {
        std::string workingFolder;
        std::string sourceFileName;
        SplitPath(m_asPath, workingFolder, sourceFileName);
        const std::string swfPath = SwfPathFor(m_asPath);
        ::unlink(swfPath.c_str());
        RunAndWait(CompilerCommand(GetCompilerPath(), sourceFileName), workingFolder);
        if (!FileExists(swfPath)) platform::AfxMessageBox("Error in compiling: " + m_asPath);
    }
    if (compressed) ::unlink(m_inputPath.c_str());
}

bool CXmlParser::LoadDocument() {
    m_doc = std::make_unique<platform::XmlDocument>();
    if (m_doc->Load(m_inputPath)) return true;
    platform::AfxMessageBox("Failed to load " + m_inputPath + "\n" + m_doc->ErrorReason());
    return false;
}

void CXmlParser::WriteSceneFile() {
    if (!m_doc) return;
    const platform::XmlNode root = m_doc->DocumentElement();
    if (!root) return;
    platform::XmlNode scene;
    if (!FindSceneElement(root, scene)) return;
    m_outFile = std::fopen(m_asPath.c_str(), "w");
    if (m_outFile == nullptr) return;
    WriteClassHeader();
    WriteNode(scene, false);
    std::fputs("}}\n", m_outFile);
    std::fclose(m_outFile);
    m_outFile = nullptr;
}

void CXmlParser::WriteClassHeader() {
    std::fputs("package {\n", m_outFile);
    std::fputs("import flash.display.Sprite;\n", m_outFile);
    std::fputs(("public class " + m_className + " extends Sprite {\n").c_str(), m_outFile);
    std::fputs(("public function " + m_className + "(){}\n").c_str(), m_outFile);
}

}  // namespace brasswing
