#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Prefab.h"

namespace host {
class Label;
class Object;
}  // namespace host

// An author's live preview of a story folder (--story DIR --watch): the folder is built into a
// pack and played as one; when a file of it is saved it is built again and the situation being
// played starts over, with the marks, money and circle it began with. A build that fails shows its
// problems on the phone, file:line:column, and the game waits until the folder builds again.
class LivePreview : public host::Component {
public:
    // Builds `folder` into the pack `output`; returns the problems, one line each ("" lines never).
    using Builder =
        std::function<std::vector<std::string>(const std::string& folder, const std::string& output)>;

    std::string folder;
    std::string pack;  // where the folder is built: the pack the game plays
    Builder build;
    double pollSeconds = 1;  // wall-clock time between two looks at the folder
    // Set in the layout: the card that shows a failed build, with a label named "Message".
    host::Prefab notice;

    // Every file under the folder with its size and time of change: a change of any gives another text.
    static std::string Stamp(const std::string& folder);
    // The first build, once the fields are set; its problems, if any, are shown at once.
    void Begin();
    // Builds now; true when the pack was written.
    bool Build();
    // The problems of the last build; empty once it built.
    const std::vector<std::string>& Problems() const { return m_problems; }
    // What the notice says for these problems.
    static std::string NoticeText(const std::vector<std::string>& problems);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::string SnapshotPath() const;
    void ShowProblems();
    void Restart();

    std::string m_stamp;
    std::chrono::steady_clock::time_point m_lastLook{};
    std::vector<std::string> m_problems;
    bool m_begun = false;
    bool m_snapshotWanted = false;
    bool m_waiting = false;
    float m_heldScale = 1;
    host::Object* m_notice = nullptr;
};
