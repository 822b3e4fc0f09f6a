#include "background_xml_check.h"

#include <glib.h>

#include <atomic>
#include <utility>

namespace player {

struct BackgroundXmlCheck::Work {
    std::filesystem::path file;
    Answer answer;  // touched on the GUI thread only
    std::atomic<bool> dropped = false;
    std::optional<XmlFault> fault;
};

namespace {

using Work = BackgroundXmlCheck::Work;

// Checks run on a few threads of their own, one file each at a time; at
// exit the running ones are stopped and waited for, so none is still
// parsing as the parser's library is torn down.
class CheckThreads {
public:
    static CheckThreads& Instance() {
        static CheckThreads threads;
        return threads;
    }
    void Push(std::shared_ptr<Work> work) { g_thread_pool_push(m_pool, new std::shared_ptr<Work>(std::move(work)), nullptr); }
    bool Exiting() const { return m_exiting; }

private:
    static constexpr int kThreads = 2;

    CheckThreads() : m_pool(g_thread_pool_new(&CheckThreads::Run, this, kThreads, FALSE, nullptr)) {}
    ~CheckThreads() {
        m_exiting = true;
        g_thread_pool_free(m_pool, TRUE, TRUE);
    }

    static void Run(gpointer data, gpointer self) {
        std::shared_ptr<Work>* work = static_cast<std::shared_ptr<Work>*>(data);
        const auto& threads = *static_cast<CheckThreads*>(self);
        Work& checked = **work;
        if (!checked.dropped && !threads.Exiting()) {
            checked.fault = XmlFaultOf(checked.file, [&] { return checked.dropped || threads.Exiting(); });
        }
        // The answer goes back with the last reference but one.
        g_idle_add_full(G_PRIORITY_DEFAULT, &CheckThreads::Answered, work, nullptr);
    }

    static gboolean Answered(gpointer data) {
        const std::unique_ptr<std::shared_ptr<Work>> work(static_cast<std::shared_ptr<Work>*>(data));
        if ((*work)->dropped) return G_SOURCE_REMOVE;
        // Taken out first: the answer may drop the check that runs it.
        const BackgroundXmlCheck::Answer answer = std::move((*work)->answer);
        answer(std::move((*work)->fault));
        return G_SOURCE_REMOVE;
    }

    GThreadPool* m_pool;
    std::atomic<bool> m_exiting = false;
};

}  // namespace

BackgroundXmlCheck::BackgroundXmlCheck(std::filesystem::path file, Answer answer)
    : m_work(std::make_shared<Work>()) {
    m_work->file = std::move(file);
    m_work->answer = std::move(answer);
    CheckThreads::Instance().Push(m_work);
}

BackgroundXmlCheck::~BackgroundXmlCheck() { m_work->dropped = true; }

}  // namespace player
