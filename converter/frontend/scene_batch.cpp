/*
 * Collects a folder's scene files and hands them out in order, converting one per Convert call.
 * Start must come before the first TakeNext of a run.
 */
#include "scene_batch.h"

#include "scene_file_search.h"

#include "converter/pipeline/xml_parser.h"

#include <chrono>
#include <thread>

namespace brasswing {

void CSceneBatch::Start(const std::string& folder, bool recurse) {
    m_fileList.clear();
    CollectSceneFiles(m_fileList, MakeSearchPattern(folder), recurse);
    // Clearing the list invalidated the old iterator, so it is set again after the refill.
    m_posNext = m_fileList.begin();
    m_nTaken = 0;
}

bool CSceneBatch::TakeNext(std::string& path, int& position) {
    if (m_posNext == m_fileList.end()) return false;
    path = *m_posNext++;
    // The first file gets 0, the second 1.
    position = m_nTaken++;
    return true;
}

void CSceneBatch::Convert(const std::string& path) {
    m_bJobRunning = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    {
        // The inner block destroys the job while m_bJobRunning is still set, so ticks stay held
        // back during its clean-up too.
        CXmlParser job(path);
        job.Convert();
    }
    m_bJobRunning = false;
    m_bAwaitingLoop = true;
}

}  // namespace brasswing
