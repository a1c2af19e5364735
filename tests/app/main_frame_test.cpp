// The stored window rectangle is clamped into the work area of the screen it lies on.
#include "app/main_frame.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

#include "app/quorvel_app.h"
#include "platform/headless/headless_frame.h"
#include "platform/headless/headless_platform.h"

// A rectangle in a failure message as its four edges.
void PrintTo(const RECT& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

// Two screens side by side: the primary one at the origin, and one to its right whose work
// area starts below a panel and ends above another.
constexpr RECT kPrimary{0, 0, 1024, 768};
constexpr RECT kRightWorkArea{1024, 130, 1824, 700};

class TwoScreens : public HeadlessPlatform {
  public:
    TwoScreens() : HeadlessPlatform(kPrimary) {}
    RECT WorkAreaNear(const RECT& rect) const override {
        m_asked = rect;
        return rect.left >= kPrimary.right ? kRightWorkArea : kPrimary;
    }
    mutable RECT m_asked;
};

struct Case {
    const char* name;
    RECT stored;  // WinLeft, WinTop, WinRight, WinBottom
    RECT placed;
};

TEST(MainFramePlacement, ClampsIntoTheWorkAreaOfTheScreenFromItsOwnCorner) {
    const Case cases[] = {
        {"inside the right screen", {1100, 200, 1500, 500}, {1100, 200, 1500, 500}},
        {"above the right screen's panel", {1030, 0, 1430, 300}, {1030, 130, 1430, 430}},
        {"past the right screen's far corner", {1700, 600, 2100, 900}, {1424, 400, 1824, 700}},
        {"wider and taller than the right work area",
         {1100, 200, 3000, 1200},
         {1024, 130, 1824, 700}},
        {"too small on the right screen", {1200, 300, 1210, 310}, {1200, 300, 1550, 450}},
        {"negative on the primary screen", {-50, -30, 350, 270}, {0, 0, 400, 300}},
    };
    for (const Case& c : cases) {
        TwoScreens platform;
        HeadlessFrameHost host(platform);
        CQuorvelApp app;
        CMainFrame frame(host, app);
        ASSERT_EQ(frame.OnCreate(), 0);
        for (const auto& [key, value] :
             {std::pair{"WinLeft", c.stored.left}, std::pair{"WinTop", c.stored.top},
              std::pair{"WinRight", c.stored.right}, std::pair{"WinBottom", c.stored.bottom}}) {
            platform.Settings().WriteProfileInt("Main Section", key, value);
        }
        frame.OnActivateApp(true);
        EXPECT_EQ(platform.m_asked, c.stored) << c.name;
        EXPECT_EQ(host.GetWindowPlacement().rcNormalPosition, c.placed) << c.name;
    }
}

}  // namespace
