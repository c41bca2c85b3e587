// messages_test.cpp -- the players' message queues: blinking and scrolling texts, their
// order and the limits of the queue.
#include <gtest/gtest.h>

#include <string>

#include "core/messages.h"

namespace {

class MessagesQueue : public ::testing::Test {
protected:
    MESSAGE_LIST list;
    void SetUp() override { initialize_message_list(&list); }

    // Whether the head was visible after each of the given number of steps (index 0: none).
    std::vector<int> visibility(int steps)
    {
        std::vector<int> out{list.visible};
        for (int i = 0; i < steps; i++) {
            handle_message_list(&list);
            out.push_back(list.count > 0 && list.visible);
            queued.push_back(list.count);
        }
        return out;
    }
    std::vector<int> queued{1}; // how many texts were queued after each step (index 0: none)
};

TEST_F(MessagesQueue, BlinkingTextShowsTenStepsHidesTenAndLeavesAfter120)
{
    queue_message(&list, 1, "  Level Up  ");
    const std::vector<int> seen = visibility(121);
    struct PHASE {
        int from, to;
        int visible;
        int queued; // the text is still in the queue, though perhaps hidden
    };
    for (PHASE p : {PHASE{0, 9, 1, 1}, PHASE{10, 19, 0, 1}, PHASE{20, 29, 1, 1},
                    PHASE{110, 119, 0, 1}, PHASE{120, 121, 0, 0}})
        for (int t = p.from; t <= p.to; t++) {
            EXPECT_EQ(seen[t], p.visible) << "after step " << t;
            EXPECT_EQ(queued[t], p.queued) << "after step " << t;
        }
    EXPECT_EQ(list.count, 0);
}

TEST_F(MessagesQueue, ScrollingTextLosesACharacterEverySevenSteps)
{
    queue_message(&list, 2, "            %dX combo", 3);
    ASSERT_EQ(std::string(list.text[0]).size(), 20u);
    for (int t = 1; t <= 140; t++) {
        handle_message_list(&list);
        if (t == 83) {
            EXPECT_EQ(std::string(list.text[0]), " 3X combo");
        } else if (t == 84) {
            EXPECT_EQ(std::string(list.text[0]), "3X combo");
        } else if (t == 139) {
            EXPECT_EQ(list.count, 1);
        }
    }
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.visible, 0);
}

TEST_F(MessagesQueue, SecondTextWaitsAndStartsAfresh)
{
    queue_message(&list, 2, "ab");
    queue_message(&list, 1, " Take that!");
    EXPECT_EQ(list.count, 2);
    for (int t = 0; t < 14; t++)
        handle_message_list(&list);
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(std::string(list.text[0]), " Take that!");
    EXPECT_EQ(list.style[0], 1);
    EXPECT_EQ(list.timer, 0);
    EXPECT_EQ(list.visible, 1);
}

TEST_F(MessagesQueue, QueueLimits)
{
    struct CASE {
        const char *name;
        int style;
        std::string text;
        int queued_before;
        int count_after;
        std::string tail;
    };
    const std::string long_text(300, 'x');
    const CASE cases[] = {
        {"a long text is cut to 127 characters", 2, long_text, 0, 1, std::string(127, 'x')},
        {"a 21st text is dropped", 2, "late", 20, 20, "filler"},
        {"a steady text never leaves", 0, "steady", 0, 1, "steady"},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        initialize_message_list(&list);
        for (int i = 0; i < c.queued_before; i++)
            queue_message(&list, 0, "filler");
        queue_message(&list, c.style, "%s", c.text.c_str());
        for (int t = 0; t < 200; t++)
            if (list.style[0] == 0)
                handle_message_list(&list);
        EXPECT_EQ(list.count, c.count_after);
        EXPECT_EQ(std::string(list.text[list.count - 1]), c.tail);
    }
}

TEST_F(MessagesQueue, EmptyQueueDoesNothing)
{
    handle_message_list(&list);
    next_message(&list);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.timer, 0);
}

} // namespace
