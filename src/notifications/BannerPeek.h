#pragma once
#include <cstdint>
#include <string>

#include "host/Component.h"
#include "host/ui/RectTransform.h"

namespace host {
class Label;
class Object;
}  // namespace host

// Where the banner stack sits and how much of it shows. On the home screen it has a place of its
// own below the icons, room for `homeCards` banners; older ones fold into one "+N more" card, so
// the stack never grows over the widgets or the icons. Over an open app only the newest banner
// shows, smaller, clear of the title bar's controls; the stack peeks in for a few seconds after
// something new arrives and then slides up out of the way. Only the container moves and clips:
// the banners themselves live and die exactly as their apps decide.
class BannerPeek : public host::Component {
public:
    host::RectTransform* container = nullptr;  // its pivot at its top centre
    host::Object* more = nullptr;              // the "+N more" card, placed below the stack
    host::Label* moreText = nullptr;
    // Sizes, from the layout: a card, the gap between cards, the room for the last one's shadow.
    float cardHeight = 184, spacing = 20, shadowRoom = 20;
    int homeCards = 3, appCards = 1;
    float homeTop = 1340, appTop = 104;  // from the screen's top
    float appScale = 0.78f;

    float visibleSeconds = 4;
    float speed = 10;
    float threshold = 0.997f;

    // 1 while the stack is in place, 0 once it is tucked away.
    float shown() const { return m_shown; }
    // Banners folded into the "+N more" card.
    int folded() const { return m_folded; }
    // The stack's height with room for `cards` banners.
    float HeightFor(int cards) const;

protected:
    void Start() override;
    void Update() override;

private:
    // The newest banner in sight (0: none); banners taken down or swiped never count as news.
    std::uint64_t NewestInSight(bool& any) const;
    void Place(bool appOpen);
    void Fold(int cards);
    float m_shown = 1;
    bool m_appPose = false;
    double m_lastArrival = 0;
    int m_folded = 0;
    std::uint64_t m_newestSeen = 0;
};
