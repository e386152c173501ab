// A numbered set of buttons made from a template.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "menus/ButtonListControl.h"
#include "menus/ListButton.h"

using namespace menutest;

TEST_F(MenuTest, HundredCopiesLabelledInOrderUnderTheTemplatesParentKeepingItsNumber) {
    Open([] {
        SceneObject* list = Engine::CreateObject("List");
        // The parent is away from the origin so that local and world placement differ: a copy at
        // local (5, 6, 0) lands at (105, 6, 0), while one that kept its world position would stay
        // at (5, 6, 0).
        list->position = {100, 0, 0};
        auto* control = Engine::CreateObject("ButtonListControl")->AddComponent<ButtonListControl>();
        control->buttonParent = list;
        control->buttonTemp = engine::Template("LevelButton", [] {
            SceneObject* b = Engine::CreateObject("LevelButton");
            b->position = {5, 6, 0};
            // The template makes inactive buttons, so the activeInTree() check below proves that
            // the control switches its copies on.
            b->SetActive(false);
            auto* lb = b->AddComponent<ListButton>();
            // The labels run from 1 to 100 but Number stays 7 in every copy: the control writes
            // the text and leaves this field alone.
            lb->Number = 7;
            lb->butonNO = b->AddComponent<engine::Text>();
            return b;
        });
    });
    SceneObject* list = Named("List");
    ASSERT_EQ(list->ChildCount(), 100);
    for (int k = 0; k < 100; ++k) {
        SceneObject* copy = list->GetChild(k);
        EXPECT_TRUE(copy->activeInTree());
        const ListButton* button = copy->GetComponent<ListButton>();
        EXPECT_EQ(button->butonNO->text, std::to_string(k + 1));
        EXPECT_EQ(button->Number, 7);
        EXPECT_EQ(copy->GetPosition(), (engine::Vec3{105, 6, 0})) << "placed by its local position";
    }
    // The static counter ends one past the last label, 101 for 100 buttons.
    EXPECT_EQ(ButtonListControl::totallevels, 101);
    EXPECT_EQ(Faults(), 0);
}

TEST_F(MenuTest, AButtonListWithoutATemplateSaysSo) {
    Open([] { Engine::CreateObject("ButtonListControl")->AddComponent<ButtonListControl>(); });
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "The button template of ButtonListControl has not been assigned in the inspector !"));
}
