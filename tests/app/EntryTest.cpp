/*
 * Runs RunApplication against a scripted pump, application and message box and checks the order of
 * its calls, its exit code and the boxes it shows. Start-up comes first, then a loop in which
 * waiting messages go before frames, then the shutdown. Pump and application can write to one
 * trace, so the order is compared as a single list. RunApplication is not handed the application:
 * it finds the one that registered itself when it was constructed.
 */
#include "app/Application.h"
#include "app/Entry.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

class FakePump final : public platform::MessagePump {
public:
    // Each entry is a message for one Peek; an empty optional is an empty queue.
    struct Step {
        bool hasMessage;
        platform::Message message;
    };
    // Used up from the front. Once it is empty, Peek reports an empty queue and the loop runs
    // frames, so a script without a quit message relies on Update to end the run.
    std::deque<Step> steps;
    int dispatched = 0;
    std::vector<std::string>* trace = nullptr;

    bool Peek(platform::Message& message) override
    {
        if (steps.empty())
            return false;
        // A copy, since pop_front destroys the element.
        const Step step = steps.front();
        steps.pop_front();
        if (step.hasMessage)
            message = step.message;
        return step.hasMessage;
    }
    void Dispatch(const platform::Message&) override
    {
        ++dispatched;
        if (trace)
            trace->push_back("dispatch");
    }
};

class FakeMessageBox final : public platform::MessageBox {
public:
    void Show(const char* caption, const char* text) override { shown.push_back(std::string(caption) + "|" + text); }
    std::vector<std::string> shown;
};

class ScriptedApp final : public Application {
public:
    explicit ScriptedApp(const platform::Clock& clock) : Application(clock) {}
    bool Update(float) override
    {
        trace.push_back("update");
        return --framesLeft > 0;
    }
    String Initialize() override
    {
        trace.push_back("init");
        return initError;
    }
    String Terminate() override
    {
        trace.push_back("term");
        return termError;
    }
    // Counts the frame that returns false as well: 3 gives true, true, false.
    int framesLeft = 1;
    String initError, termError;
    std::vector<std::string> trace;
};

platform::Message Other()
{
    return platform::Message{platform::Message::Kind::Other, 0};
}

platform::Message Quit(int code)
{
    return platform::Message{platform::Message::Kind::Quit, code};
}

class EntryTest : public ::testing::Test {
protected:
    // Declared before the application, which is built on a reference to it.
    FakeClock m_clock;
    ScriptedApp m_app{m_clock};
    FakePump m_pump;
    FakeMessageBox m_box;
};

struct InitCase {
    const char* error;
    bool boxShown;
};

class EntryInitTest : public EntryTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(EntryInitTest, StartupErrorTerminatesAndExitsMinusOne)
{
    // A one-character error still terminates and exits with -1, but without a box; two characters
    // are enough for one.
    m_app.initError = GetParam().error;
    EXPECT_EQ(RunApplication(m_pump, m_box), -1);
    EXPECT_EQ(m_app.trace, (std::vector<std::string>{"init", "term"}));
    if (GetParam().boxShown)
        EXPECT_EQ(m_box.shown, std::vector<std::string>{std::string("Initialization Error|") + GetParam().error});
    else
        EXPECT_TRUE(m_box.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryInitTest,
    ::testing::Values(InitCase{"x", false}, InitCase{"xy", true}, InitCase{"Unable to create view", true}));

TEST_F(EntryTest, MessagesRunBeforeFramesAndQuitCarriesItsCode)
{
    m_app.framesLeft = 100;
    m_pump.trace = &m_app.trace;
    // Two messages go before the first frame and one before the second. The quit message ends the
    // loop undispatched, and 100 frames keep Update from ending it sooner.
    m_pump.steps = {{true, Other()}, {true, Other()}, {false, {}}, {true, Other()}, {false, {}}, {true, Quit(3)}};
    EXPECT_EQ(RunApplication(m_pump, m_box), 3);
    EXPECT_EQ(m_app.trace,
              (std::vector<std::string>{"init", "dispatch", "dispatch", "update", "dispatch", "update", "term"}));
    EXPECT_TRUE(m_box.shown.empty());
}

TEST_F(EntryTest, UpdateEndingTheLoopExitsWithZero)
{
    m_app.framesLeft = 3;
    // Dispatched too, but absent from the list below because the pump has no trace here.
    m_pump.steps = {{true, Other()}};
    EXPECT_EQ(RunApplication(m_pump, m_box), 0);
    EXPECT_EQ(m_app.trace, (std::vector<std::string>{"init", "update", "update", "update", "term"}));
}

TEST_F(EntryTest, ShutdownErrorIsShownAndExitsMinusOne)
{
    // Unlike at start-up, one character is enough for a box, and the error's -1 replaces the quit
    // code 0.
    m_app.termError = "z";
    m_pump.steps = {{true, Quit(0)}};
    EXPECT_EQ(RunApplication(m_pump, m_box), -1);
    EXPECT_EQ(m_box.shown, std::vector<std::string>{"Termination Error|z"});
}

TEST_F(EntryTest, UpdateReceivesTheFrameTime)
{
    class TimedApp final : public Application {
    public:
        explicit TimedApp(FakeClock& clock) : Application(clock), m_clock(clock) {}
        bool Update(float frameTime) override
        {
            times.push_back(frameTime);
            m_clock.Advance(70);
            return times.size() < 2;
        }
        String Initialize() override { return String(); }
        String Terminate() override { return String(); }
        std::vector<float> times;

    private:
        FakeClock& m_clock;
    };
    FakeClock clock;
    // Constructed after the fixture's application, so it is the one RunApplication finds.
    TimedApp app(clock);
    // The timer counts from construction, so the first sample is 70 ms; averaged with six empty
    // slots it gives 0.07 / 7 = 0.010.
    clock.Advance(70);
    EXPECT_EQ(RunApplication(m_pump, m_box), 0);
    ASSERT_EQ(app.times.size(), 2u);
    EXPECT_NEAR(app.times[0], 0.010f, 1e-6);
    // The first sample was replaced by its average, 0.01, in the ring.
    EXPECT_NEAR(app.times[1], 0.08f / 7.0f, 1e-6);
}

} // namespace
