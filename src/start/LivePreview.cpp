/*
 * Watches a story folder and builds its pack again when the folder's stamp changes. After Begin
 * has made the first build, Update polls the folder, and a change leads through Build to Restart
 * on success or to ShowProblems on failure. A flag raised at a situation's start has Update copy
 * the working database, and Restart puts that copy back before refreshing the story in it. A
 * failed build stops the game's time until a later one succeeds.
 */
#include "start/LivePreview.h"

#include <filesystem>
#include <system_error>

#include "database/PackGame.h"
#include "database/Sqlite.h"
#include "database/StoryStep.h"
#include "host/Language.h"
#include "host/Log.h"
#include "host/Object.h"
#include "host/Scene.h"
#include "host/Storage.h"
#include "host/Time.h"
#include "host/Translate.h"
#include "host/ui/Label.h"
#include "start/StartingModule.h"
#include "story/ClusterModule.h"

namespace fs = std::filesystem;

std::string LivePreview::Stamp(const std::string& folder) {
    std::string stamp;
    std::error_code ec;
    // Each successful increment clears ec, so a file that vanishes between being listed and being
    // measured does not end the walk. A folder that cannot be opened or stepped through does, and
    // the text then covers only what was seen.
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const auto size = it->file_size(ec);
        // Wide enough for a change check; some libraries count file times in 128 bits.
        const auto time =
            static_cast<long long>(fs::last_write_time(it->path(), ec).time_since_epoch().count());
        stamp += it->path().string() + "|" + std::to_string(size) + "|" + std::to_string(time) + "\n";
    }
    return stamp;
}

std::string LivePreview::NoticeText(const std::vector<std::string>& problems) {
    std::string text = _("The story does not build. The game waits here until the file is saved again.");
    text += "\n";
    // Nine problems show as six lines and "… and 3 more".
    const size_t shown = std::min<size_t>(problems.size(), 6);
    for (size_t i = 0; i < shown; ++i) text += "\n" + problems[i];
    if (problems.size() > shown)
        text += "\n" + host::FillIn(_("… and {n} more"), {{"n", std::to_string(problems.size() - shown)}});
    return text;
}

std::string LivePreview::SnapshotPath() const { return host::Storage::DataPath() + "/preview-situation.db"; }

void LivePreview::Awake() {
    // Only a flag is raised here; the copy waits for Update, which can tell when no story step has
    // a connection active. The hook holds this object's pointer, so OnDestroy has to clear it.
    ClusterModule::OnSituationStart = [this](int) { m_snapshotWanted = true; };
}

void LivePreview::Begin() {
    m_begun = true;
    // Taken before the build, so that a file saved while the build runs still counts as a change
    // at the next look.
    m_stamp = Stamp(folder);
    m_lastLook = std::chrono::steady_clock::now();
    if (!Build()) ShowProblems();
}

void LivePreview::OnDestroy() { ClusterModule::OnSituationStart = nullptr; }

bool LivePreview::Build() {
    // A missing builder is reported as a problem, so it takes the same path as a story that fails
    // to build.
    m_problems = build ? build(folder, pack) : std::vector<std::string>{"no story compiler in this build"};
    for (const std::string& line : m_problems) host::Log::Error(line);
    return m_problems.empty();
}

void LivePreview::Update() {
    // Once the situation's first node is under way, outside any story step: the game as it began.
    if (m_snapshotWanted && !DataBank::StoryStep::ActiveConnection()) {
        // Lowered before the attempt, so a failing copy is logged once and not tried again every
        // frame.
        m_snapshotWanted = false;
        try {
            DataBank::PackGame::Snapshot(StartingModule::WorkingDatabasePath(), SnapshotPath());
        } catch (const std::exception& e) {
            host::Log::Error(std::string("Live preview: the situation's start was not kept: ") + e.what());
        }
    }
    const auto now = std::chrono::steady_clock::now();
    if (!m_begun) return;
    // Measured on the steady clock, not game time: the polling must go on while timeScale is 0, or
    // a failed build could never be recovered from.
    if (std::chrono::duration<double>(now - m_lastLook).count() < pollSeconds) return;
    m_lastLook = now;
    std::string stamp = Stamp(folder);
    if (stamp == m_stamp) return;
    // Kept even if the build below fails, so the same broken folder is not built again at every
    // look, only after another change.
    m_stamp = std::move(stamp);
    host::Log::Info("Live preview: " + folder + " changed; building it again");
    if (!Build()) {
        ShowProblems();
        return;
    }
    if (m_waiting) {
        m_waiting = false;
        host::Time::timeScale = m_heldScale;
    }
    if (m_notice) m_notice->SetActive(false);
    Restart();
}

void LivePreview::ShowProblems() {
    // Only the first failure in a row saves the scale. A second one would find timeScale at 0 and
    // hold that, and the game would stay frozen after the fix.
    if (!m_waiting) {
        m_waiting = true;
        m_heldScale = host::Time::timeScale;
        host::Time::timeScale = 0;
    }
    if (!m_notice && notice) {
        // Over every scene the folder's fixes may bring.
        m_notice = host::Instantiate(notice);
        host::DontDestroyOnLoad(m_notice);
    }
    // Without a card the game is still held; only the message is missing.
    if (!m_notice) return;
    m_notice->SetActive(true);
    if (host::Object* message = m_notice->Find("Card/Message"))
        if (auto* label = message->GetComponent<host::Label>()) label->SetText(NoticeText(m_problems));
}

void LivePreview::Restart() {
    const std::string working = StartingModule::WorkingDatabasePath();
    const auto origin = DataBank::PackGame::StoredOrigin(working);
    if (host::SceneManager::ActiveScene() != "HomePage" || !origin || origin->path != pack) {
        // Not playing the preview: the start page shows the story as it now is.
        if (host::SceneManager::ActiveScene() == "Start") host::SceneManager::LoadScene("Start");
        return;
    }
    try {
        // The connection is let go before the file beneath it is replaced. Without a snapshot the
        // working database keeps its present state and only its story is refreshed.
        DataBank::StoryStep::DiscardUnsaved();
        DataBank::StoryStep::ReleaseConnection();
        if (host::Storage::Exists(SnapshotPath())) {
            // Removed first because SQLite could otherwise apply a leftover journal of the old
            // database to the new contents.
            DataBank::RemoveSideFiles(working);
            host::Storage::WriteAllBytes(working, host::Storage::ReadAllBytes(SnapshotPath()));
        }
        DataBank::PackGame::RefreshStory(working, pack);
        host::Log::Info("Live preview: the story was built again; the situation starts over");
        host::SceneManager::LoadScene("HomePage");
    } catch (const std::exception& e) {
        // The build itself succeeded, so its empty problem list is replaced by this failure, and
        // the game is held again.
        m_problems = {std::string("the game could not take the new story: ") + e.what()};
        ShowProblems();
    }
}
