// AdDelivery: events travel from the network's thread to the main thread, in order, and stop at
// close.
#include "platform/adnet/ad_worker.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "ad_test_support.h"
#include "platform/engine/engine.h"
#include "testkit/harness.h"
#include "testkit/without_threads.h"

namespace iron {
namespace {

TEST(AdDelivery, EventsArePostedFromItsThreadAndRunWhereTheQueueIsDrained) {
    test::TestQueue queue;
    AdDelivery delivery(queue.post());
    std::vector<std::string> order;
    std::thread::id ranOn;
    // A far-off event holds up nothing queued after it. "later" is queued last, so its due time
    // is after the others' however long this thread is held up between the calls.
    delivery.after(3600, [&] { order.push_back("far off"); });
    delivery.now([&] {
        order.push_back("first");
        ranOn = std::this_thread::get_id();
    });
    delivery.now([&] { order.push_back("second"); });
    delivery.after(0.02, [&] { order.push_back("later"); });
    ASSERT_TRUE(queue.waitFor(3));
    EXPECT_TRUE(order.empty()) << "nothing runs on the network's thread";
    queue.runAll();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "later"}));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(AdDelivery, WithoutThreadsThePumpRunsDueEventsInOrderOnTheMainThread) {
    test::WithoutThreads browser;
    test::TestQueue queue;
    auto delivery = std::make_unique<AdDelivery>(queue.post());
    std::vector<std::string> order;
    std::thread::id ranOn;
    delivery->after(3600, [&] { order.push_back("much later"); });
    delivery->now([&] {
        order.push_back("first");
        ranOn = std::this_thread::get_id();
    });
    delivery->now([&] { order.push_back("second"); });
    delivery->now([&] { order.push_back("third"); });
    EXPECT_TRUE(order.empty()) << "nothing runs inside `after`";
    EXPECT_EQ(queue.runAll(), 1u) << "one pump goes round the queue";
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(delivery->waiting(), 1u);
    EXPECT_EQ(queue.runAll(), 1u) << "while something waits, the pump comes round again";
    delivery->now([&] { delivery.reset(); });  // an event that ends its own ad
    delivery->now([&] { order.push_back("after the end"); });
    queue.runAll();
    EXPECT_EQ(delivery, nullptr);
    EXPECT_EQ(order.size(), 3u);
    EXPECT_EQ(queue.runAll(), 0u) << "a closed delivery's pump stops";
}

TEST(AdDelivery, CloseDropsWaitingAndPostedEventsAndJoinsAtOnce) {
    test::TestQueue queue;
    auto delivery = std::make_unique<AdDelivery>(queue.post());
    bool ran = false;
    delivery->now([&] { ran = true; });
    delivery->after(3600, [&] { ran = true; });  // close must not wait for this one
    ASSERT_TRUE(queue.waitFor(1));
    EXPECT_EQ(delivery->waiting(), 1u);
    delivery->close();
    EXPECT_EQ(delivery->waiting(), 0u);
    delivery->now([&] { ran = true; });  // after close: ignored
    delivery.reset();
    queue.runAll();
    EXPECT_FALSE(ran);
}

TEST(AdDelivery, ANetworkThatOutlivesItsEngineDropsItsEvents) {
    auto h = std::make_unique<test::Harness>();
    MainThreadPoster poster = h->engine().poster();
    EXPECT_TRUE(poster.alive());
    AdDelivery delivery([poster](std::function<void()> w) { poster.post(std::move(w)); });
    h.reset();
    EXPECT_FALSE(poster.alive());
    EXPECT_FALSE(poster.post([] {}));
    bool ran = false;
    delivery.now([&] { ran = true; });
    for (int spin = 0; spin < 1000000 && delivery.waiting() > 0; ++spin) std::this_thread::yield();
    EXPECT_EQ(delivery.waiting(), 0u);
    delivery.close();
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace iron
