#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Instance.h"
#include "host/Prefab.h"
#include "host/Routine.h"
#include "shell/Utility.h"

namespace host {
class Label;
class Object;
class RectTransform;
}  // namespace host
class NotificationView;

// The pull-down list of every banner of the story so far (kept in the saved game), newest first and grouped
// by app; a row opens what its banner pointed to. A banner replaced under its identity (the next line of a
// conversation) updates its row; one pushed after its old banner went gets a row of its own.
class NotificationShade : public host::SingleInstance<NotificationShade> {
public:
    struct Entry {
        Utility::App app = Utility::Text;
        std::string id;
        std::string templateId;
        std::vector<std::string> lines;  // the banner's own lines, top first
        double time = 0;                 // game time of its latest push
        std::uint64_t serial = 0;        // the banner that shows it now
        std::int64_t key = 0;            // its row in the saved game
        bool resumed = false;            // the node replaying after a Continue replaces it
    };

    // Set in the layout.
    host::Object* panel = nullptr;        // the whole shade, inactive while closed
    host::RectTransform* list = nullptr;  // the column that takes groups and rows
    host::Object* emptyNote = nullptr;    // "No notifications"
    host::Prefab groupHeader;             // "Icon" (image) and "Title" (label)
    host::Prefab row;                     // a Button with "Text" and "Age" labels
    float speed = 10, threshold = 0.997f;

    // The controller calls this for every push; `replaced` when a banner of the same identity
    // was still up.
    void Record(const NotificationView& view, bool replaced);
    // Newest first within each app; the apps ordered by their newest entry.
    std::vector<std::vector<const Entry*>> Groups() const;
    const std::vector<Entry>& Entries() const { return m_entries; }

    bool IsOpen() const { return m_open; }
    void Open();
    void Close();
    // What a row's tap does: the shade closes and the entry's place opens.
    void OpenEntry(const Entry& entry);

    // Lists what the saved game holds, as the shade stood when the story last saved.
    void Restore();

protected:
    void Start() override;
    void Update() override;

private:
    void Rebuild();
    void Save(const Entry& entry) const;
    host::Routine Slide(bool in);
    std::vector<Entry> m_entries;
    std::vector<host::Object*> m_rows;
    std::int64_t m_nextKey = 0;
    bool m_open = false;
    bool m_restKnown = false;
    float m_restY = 0;  // the panel's place when open, as the layout put it
    host::RoutineHandle m_slide;
};
