#pragma once

// Which kinds of input an owner takes: bit 1 active, bit 2 mouse, bit 4
// keyboard (7 all, 0 none).
class StateFlags {
public:
    enum Bits : unsigned char { None = 0, Active = 1, Mouse = 2, Keyboard = 4, All = 7 };

    virtual ~StateFlags() = default;
    unsigned char Get() const { return m_state; }
    void Set(unsigned char state) { m_state = state; }
    bool IsSet() const { return m_state != 0; }

private:
    unsigned char m_state = 0;
};
