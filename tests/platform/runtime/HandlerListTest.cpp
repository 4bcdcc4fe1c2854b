// Handler lists: append, remove the last equal entry, raise a snapshot, skip destroyed targets;
// subscriptions that remove their handler when they go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/HandlerList.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"

namespace {

using engine::Handler;
using engine::HandlerList;

struct ListListener {
  std::string name;
  std::vector<std::string>* log;
  HandlerList<int>* list = nullptr;
  void OnValue(int v) { log->push_back(name + std::to_string(v)); }
  void OnOther(int v) { log->push_back(name + "other" + std::to_string(v)); }
  void RemoveSelf(int v) {
    log->push_back(name + "bye" + std::to_string(v));
    list->Remove(Handler::Of<&ListListener::RemoveSelf>(this));
  }
  void AddOther(int v) {
    log->push_back(name + "adds" + std::to_string(v));
    list->Add(Handler::Of<&ListListener::OnOther>(this));
  }
};

TEST(HandlerListTest, AddAppendsAndRemoveDeletesTheLastEqualEntry) {
  std::vector<std::string> log;
  HandlerList<int> list;
  ListListener a{"a", &log}, b{"b", &log};
  list.Raise(0);  // nothing to run
  list.Add(Handler::Of<&ListListener::OnValue>(&a));
  list.Add(Handler::Of<&ListListener::OnValue>(&b));
  list.Add(Handler::Of<&ListListener::OnValue>(&a));
  list.Add(Handler::Of<&ListListener::OnOther>(&a));
  list.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1", "aother1"}));

  log.clear();
  list.Remove(Handler::Of<&ListListener::OnValue>(&a));  // the second a, not the first
  list.Remove(Handler::Of<&ListListener::OnValue>(&b));
  list.Remove(Handler::Of<&ListListener::OnValue>(&b));  // not there any more: no change
  list.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a2", "aother2"}));
}

TEST(HandlerListTest, ChangesDuringARaiseTakeEffectFromTheNextOne) {
  std::vector<std::string> log;
  HandlerList<int> list;
  ListListener quitter{"q", &log, &list}, adder{"n", &log, &list}, plain{"p", &log, &list};
  list.Add(Handler::Of<&ListListener::RemoveSelf>(&quitter));
  list.Add(Handler::Of<&ListListener::AddOther>(&adder));
  list.Add(Handler::Of<&ListListener::OnValue>(&plain));
  list.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"qbye1", "nadds1", "p1"}));
  log.clear();
  list.Remove(Handler::Of<&ListListener::AddOther>(&adder));
  list.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"p2", "nother2"}));
}

TEST(HandlerListTest, PlainCallablesRunInOrder) {
  std::vector<int> seen;
  HandlerList<int> list;
  list.Add([&](int v) { seen.push_back(v); });
  list.Add([&](int v) { seen.push_back(v * 10); });
  list.Raise(3);
  EXPECT_EQ(seen, (std::vector<int>{3, 30}));
}

class Subscriber : public engine::Behaviour {
 public:
  HandlerList<int>* List = nullptr;
  int Heard = 0;
  void OnCreate() override { List->Add(engine::Handler::Of<&Subscriber::Hear>(this)); }
  void Hear(int) { ++Heard; }
};

TEST(HandlerListTest, DestroyedTargetsAreSkipped) {
  testing_support::TestWorld world;
  HandlerList<int> list;
  Subscriber* s = nullptr;
  auto& o = world.Spawn("s", [&](engine::SceneObject& obj) {
    s = &obj.AddComponent<Subscriber>([&](Subscriber& c) { c.List = &list; });
  });
  list.Raise(1);
  EXPECT_EQ(s->Heard, 1);
  world.scene().Destroy(o);
  list.Raise(2);  // marked: skipped even before its memory goes
  EXPECT_EQ(s->Heard, 1);
  world.Step();
  list.Raise(3);  // freed, and it never removed itself: still skipped, no crash
  EXPECT_EQ(list.Count(), 1u);
}

// Listens through a subscription member, as the game's components do, with no OnDestroy.
class Member : public engine::Behaviour {
 public:
  HandlerList<int>* List = nullptr;
  engine::Ref<engine::Button> Button;  // when set, also listens to its OnClick
  int Heard = 0;
  int Clicks = 0;
  void OnCreate() override {
    heard_ = List->Listen(engine::Handler::Of<&Member::Hear>(this));
    if (engine::Button* b = Button.Get()) clicked_ = b->OnClick.Listen(engine::Handler::Of<&Member::Click>(this), *b);
  }
  void Hear(int) { ++Heard; }
  void Click() { ++Clicks; }

 private:
  engine::Subscription heard_;
  engine::Subscription clicked_;
};

TEST(SubscriptionTest, KeepsItsHandlerUntilResetReplacedOrDestroyed) {
  std::vector<std::string> log;
  HandlerList<int> list;
  ListListener a{"a", &log};
  ListListener b{"b", &log};
  {
    engine::Subscription first = list.Listen(Handler::Of<&ListListener::OnValue>(&a));
    engine::Subscription moved = std::move(first);
    EXPECT_FALSE(first.Active());
    first.Reset();  // an empty one removes nothing
    list.Raise(1);
    moved = list.Listen(Handler::Of<&ListListener::OnValue>(&b));  // replacing removes the old handler
    list.Raise(2);
    EXPECT_EQ(list.Count(), 1u);
    moved.Reset();
    list.Raise(3);
    moved = list.Listen(Handler::Of<&ListListener::OnOther>(&a));
  }
  list.Raise(4);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b2"}));
  EXPECT_EQ(list.Count(), 0u);
}

TEST(SubscriptionTest, AComponentsListenersGoWithItAndAGoneOwnersListIsLeftAlone) {
  testing_support::TestWorld world;
  HandlerList<int> list;
  engine::Button* button = nullptr;
  auto& owner = world.Spawn("button", [&](engine::SceneObject& obj) { button = &obj.AddComponent<engine::Button>(); });
  Member* member = nullptr;
  auto& listener = world.Spawn("member", [&](engine::SceneObject& obj) {
    member = &obj.AddComponent<Member>([&](Member& m) {
      m.List = &list;
      m.Button = button;
    });
  });
  list.Raise(1);
  button->OnClick.Raise();
  EXPECT_EQ(member->Heard, 1);
  EXPECT_EQ(member->Clicks, 1);
  EXPECT_EQ(button->OnClick.Count(), 1u);
  // The button goes first: its list goes with it, and the member's subscription must not touch it
  // (the sanitizer build reports a use after free if it does).
  world.scene().Destroy(owner);
  world.Step();
  world.scene().Destroy(listener);
  world.Step();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.CountDead(), 0u);
}

}  // namespace
