/*
 * Feeds bank and team activity through the profile's listeners and checks what comes out: banners,
 * sounds, app counters and stored rows. The fixture registers small templates in the global
 * resource store, builds a phone object with a notification controller and an audio manager, then
 * runs one frame so the templates load. Sounds are caught by a static playback hook that turns a
 * clip's name back into its enum value. The tests then read banners by app and id, with ids
 * counting up from 0 until the app is opened.
 */
#include <memory>

#include "AppsDataFixture.h"
#include "BareBanner.h"
#include "host/Resources.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "notifications/NotificationController.h"
#include "notifications/NotificationDataRegistry.h"
#include "notifications/NotificationView.h"
#include "notifications/templates/AmountChange_3.h"
#include "notifications/templates/NewTeam_4.h"
#include "shell/AudioManager.h"

namespace {

using AudioManaging::AudioEnum;
using AudioManaging::AudioManager;
// Used both to register the templates and as the controller's TemplatePath; the two must match or
// the controller finds none of them.
constexpr const char* kFolder = "/Resources/AppsDataBanners";

host::Label* NewLabel(const char* name, host::Object* parent) {
    return host::Object::Create(name, parent)->AddComponent<host::Label>();
}

class BannerTest : public AppsDataTest {
protected:
    NotificationController* banners = nullptr;
    // Filled by the playback hook in the order the sounds are played, so tests can compare the
    // whole sequence.
    std::vector<AudioEnum> sounds;

    BannerTest() {
        // The resource store is static, so it is emptied before registering as well as in the
        // destructor; leftovers from another test would otherwise load here too.
        host::Resources::Clear();
        RegisterNotificationDataClasses();
        // The callback builds the view and fills its label fields; the tests read the text of
        // these labels through the view's pointers.
        testing_support::RegisterBareBanner(kFolder, Utility::Bank, "AmountChange",
                                            "AmountChange_3_NotificationData", [](host::Object* o) {
                                                auto* v = o->AddComponent<AmountChange_3_NotificationView>();
                                                v->AmountText = NewLabel("Amount", o);
                                                v->Summary = NewLabel("Summary", o);
                                                return v;
                                            });
        testing_support::RegisterBareBanner(kFolder, Utility::Team, "NewTeam", "NewTeam_4_NotificationData",
                                            [](host::Object* o) {
                                                auto* v = o->AddComponent<NewTeam_4_NotificationView>();
                                                v->textfield = NewLabel("Text", o);
                                                return v;
                                            });
        testing_support::RegisterDefaultBanner(kFolder);
        host::Object* phone = host::Object::Create("Phone");
        host::Object* container = host::Object::Create("Banners", phone);
        container->transform()->SetSizeDelta({1000, 800});
        banners = phone->AddComponent<NotificationController>();
        // Must be set before the first frame below, since that is when the controller reads its
        // templates.
        banners->TemplatePath = kFolder;
        banners->m_notificationContainer = container->transform();

        // Every clip records which sound it stands for.
        auto* audio = phone->AddComponent<AudioManager>();
        for (AudioEnum e : {AudioEnum::Bank_Notifi, AudioEnum::Circle_Notifi})
            audio->AudioClipMap.Add(int(e), std::make_shared<const AudioManaging::AudioClip>(
                                                AudioManaging::AudioClip{std::to_string(int(e))}));
        // Reverses the naming above: the clip name is the enum's number in decimal, so std::stoi
        // gives the sound back. A clip with a name that is not a number would throw here.
        AudioManager::PlayClipAtPoint = [this](const AudioManager::Clip& clip, host::Vec3) {
            sounds.push_back(AudioEnum(std::stoi(clip->name)));
        };
        host.runner.Frame();  // templates load at the controller's first frame
    }
    ~BannerTest() override {
        // The hook captures this fixture and is static, so left in place it would write into a
        // destroyed sounds vector.
        AudioManager::PlayClipAtPoint = nullptr;
        host::Resources::Clear();
    }

    // Gives the banners as "App:id" in the controller's list order, topmost first.
    std::vector<std::string> Stack() const {
        std::vector<std::string> out;
        for (NotificationView* v : banners->GetNotificationViewList())
            out.push_back(std::string(Utility::AppName(v->Id().app)) + ":" + v->Id().id);
        return out;
    }
    // Returns null both when the lookup leaves the view unset and when the banner is of another
    // view class, so callers assert on the result before using it.
    template <class View>
    View* Banner(Utility::App app, const std::string& id) const {
        NotificationView* view = nullptr;
        banners->tryGetNotificationView({app, id}, view);
        return dynamic_cast<View*>(view);
    }
};

TEST_F(BannerTest, EachBankChangeRaisesItsOwnBannerUntilTheAppOpens) {
    Run(profile->addBankActivityListener(), {"-20.5", "Groceries"});
    // The first change got id 0 and this one gets id 1, so the second banner does not replace the
    // first.
    Run(profile->addBankActivityListener(), {"10", "Refund"});

    EXPECT_EQ(Stack(), (std::vector<std::string>{"Bank:1", "Bank:0"}));  // newest on top
    auto* first = Banner<AmountChange_3_NotificationView>(Utility::Bank, "0");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Summary->text(), "Groceries");
    // The text "-20.5" is shown with two decimals and U+2212, the true minus sign, placed before
    // the dollar sign; an ASCII hyphen would not match.
    EXPECT_EQ(first->AmountText->text(), "\u2212$20.50");
    EXPECT_EQ(bankApp->NotificationCount, 2);
    EXPECT_EQ(sounds, (std::vector<AudioEnum>{AudioEnum::Bank_Notifi, AudioEnum::Bank_Notifi}));

    bankApp->OnShowBeforeTransition();
    EXPECT_EQ(bankApp->NotificationCount, 0);
    // The counter is reset within the call above, but hiding a banner is animated, so time must
    // pass before the stack is empty.
    host.runner.RunFor(2);
    EXPECT_TRUE(Stack().empty());

    Run(profile->addBankActivityListener(), {"1", "Coin"});
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Bank:0"}));  // counting starts again
}

TEST_F(BannerTest, EachCircleActivityRaisesItsOwnBannerUntilTheAppOpens) {
    Run(profile->addTeamActivityListener(), {"Bea", "Bea joins you", "1"});
    // Two of the three activities carry the same name, yet each gets its own id: banners are told
    // apart by a running number, not by the person.
    Run(profile->addTeamActivityListener(), {"Ann", "Ann says hi", "0"});
    Run(profile->addTeamActivityListener(), {"Ann", "Ann leaves", "-1"});

    EXPECT_EQ(Stack(), (std::vector<std::string>{"Team:2", "Team:1", "Team:0"}));
    auto* left = Banner<NewTeam_4_NotificationView>(Utility::Team, "2");
    ASSERT_TRUE(left);
    // Compares with the view's own Sentence function, so this pins the name and the change of -1
    // that reach the banner, not the wording.
    EXPECT_EQ(left->textfield->text(), NewTeam_4_NotificationView::Sentence("Ann", -1));
    EXPECT_EQ(sounds, std::vector<AudioEnum>(3, AudioEnum::Circle_Notifi));

    teamApp->OnShowBeforeTransition();
    EXPECT_EQ(teamApp->NotificationCount, 0);
    EXPECT_TRUE(team->teamHistory.empty());
    host.runner.RunFor(2);
    EXPECT_TRUE(Stack().empty());
}

TEST_F(BannerTest, AMissingTemplateIsLoggedAfterTheChangeWasWritten) {
    host::Resources::Clear();
    // The first frame has already passed, so the load is repeated by hand to make the controller
    // drop the templates it holds.
    banners->LoadViewTemplates();
    Run(profile->addBankActivityListener(), {"5", "Tip"});
    EXPECT_TRUE(log.HasError("No AmountChange banner for Bank"));
    // The row is stored even though no banner can be made, while the counter and the sound stay
    // untouched.
    EXPECT_EQ(db.Value("SELECT COUNT(*) FROM BankHistory"), "1");
    EXPECT_EQ(bankApp->NotificationCount, 0);
    EXPECT_TRUE(sounds.empty());
}

}  // namespace
