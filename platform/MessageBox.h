#pragma once

namespace platform {

// A modal message for start-up and shutdown errors.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual void Show(const char* caption, const char* text) = 0;
};

// Shows an SDL message box when a display is available; the text always goes
// to standard error too, so headless runs still see it. SIGTERM, SIGINT or
// SIGHUP (a logout, a launcher giving up, the terminal closed) closes the
// box at once and Show returns, as it does without a box when the signal
// came before it. The box goes with the program however the program ends.
class SystemMessageBox final : public MessageBox {
public:
    void Show(const char* caption, const char* text) override;

    // Whether a quit signal closed a box or kept one from showing.
    bool QuitSignalCame() const { return m_quitSignalCame; }

private:
    bool m_quitSignalCame = false;
};

} // namespace platform
