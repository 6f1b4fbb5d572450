#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// The system mixer's master playback volume: one control on the first sound
// card, read and written as a raw value within the control's own bounds.
class MasterVolume {
public:
    virtual ~MasterVolume() = default;

    // Number of mixer devices (sound cards); 0 means there is no mixer.
    virtual unsigned DeviceCount() const = 0;
    // Opens the first mixer; false when it cannot be opened.
    virtual bool Open() = 0;
    // Finds the master volume control of the open mixer: its line and
    // control names and its bounds. False without one.
    virtual bool FindVolumeControl(std::string& lineName, std::string& controlName, int64_t& minimum,
                                   int64_t& maximum) = 0;
    // The control's value (the first channel) / sets every channel to it.
    virtual bool GetVolume(int64_t& value) = 0;
    virtual bool SetVolume(int64_t value) = 0;
    // Closes the mixer; nothing when none is open.
    virtual void Close() = 0;
};

// The ALSA simple mixer of the default card: element "Master", else "PCM".
class AlsaMasterVolume final : public MasterVolume {
public:
    AlsaMasterVolume() = default;
    ~AlsaMasterVolume() override;
    AlsaMasterVolume(const AlsaMasterVolume&) = delete;
    AlsaMasterVolume& operator=(const AlsaMasterVolume&) = delete;

    unsigned DeviceCount() const override;
    bool Open() override;
    bool FindVolumeControl(std::string& lineName, std::string& controlName, int64_t& minimum,
                           int64_t& maximum) override;
    bool GetVolume(int64_t& value) override;
    bool SetVolume(int64_t value) override;
    void Close() override;

    // The one system mixer of the program.
    static AlsaMasterVolume& Instance();

private:
    struct Handle;
    // The open mixer; null while closed.
    std::unique_ptr<Handle> m_handle;
    void* m_element = nullptr;
    std::string m_elementName;
};

} // namespace platform
