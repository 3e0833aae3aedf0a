// Wave input against a real sound server.

#include "platform/media/wave_input.h"
#include "tests/media/posted.h"
#include "tests/rig/sound_server.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

constexpr int BufferCount = 3;

// SetUp starts the recording, PlayNoise sends a known sound through the server, and TakeSound
// joins what was recorded so that a test can compare the two.
class Capture : public testing::TestWithParam<rig::ServerKind> {
protected:
    // The buffers are far too small for the sound, and none is added again, as by a busy window.
    void SetUp() override
    {
        ASSERT_TRUE(wavein::HasDevice());
        ASSERT_EQ(input.Open(Listener, {}, 4000), wavein::Error::None);
        for (int i = 0; i < BufferCount; ++i)
            input.AddBuffer({});
        input.Start();
    }

    // Takes exactly BufferCount buffers, so it is called once all of them have come back. Zero
    // bytes are dropped here as in PlayNoise, or a gap would make equal sounds differ.
    std::string TakeSound()
    {
        std::string sound;
        for (int i = 0; i < BufferCount; ++i) {
            const wavein::Input::Buffer buffer = input.TakeBuffer();
            sound.append(reinterpret_cast<const char*>(buffer.data()), buffer.size());
        }
        std::erase(sound, '\0');
        return sound;
    }

    // Returns the bytes that are not zero, since a busy machine may leave gaps.
    std::string PlayNoise()
    {
        const rig::Sound noise = rig::Noise(3, 400ms);
        const std::size_t mark = server.Mark();
        const MciDeviceId id = mci::OpenFile(rig::WriteWave("noise.wav", noise)).value;
        mci::Play(id, {});
        // Waits for the last of the 400 milliseconds before the close, which would cut off what
        // had not been played yet.
        server.WaitForSamples(mark, rig::Slice(noise, 399ms, 1ms));
        mci::Close(id);
        std::string bytes = rig::ToBytes(noise);
        std::erase(bytes, '\0');
        return bytes;
    }

    // Declared before input, so the server is up before the input is made and outlives it.
    rig::SoundServer server{GetParam()};
    wavein::Input input;
};

TEST_P(Capture, KeepsEverythingUpToTheReset)
{
    const std::string played = PlayNoise();
    input.Reset();
    ASSERT_EQ(desktop::CollectMessages(), 1u + BufferCount);
    EXPECT_TRUE(TakeSound() == played);
    EXPECT_FALSE(input.IsLost());
}

TEST_P(Capture, GivesBackWhatItHasWhenTheServerDies)
{
    const std::string played = PlayNoise();
    server.Listen(server.Mark());
    server.Kill();
    // After a reset the messages must be there at once, but the server's death may be noticed a
    // little later, so this one polls.
    ASSERT_TRUE(rig::WaitUntil([] { return desktop::CollectMessages() == 1u + BufferCount; }));
    EXPECT_TRUE(TakeSound() == played);
    EXPECT_TRUE(input.IsLost());
    EXPECT_FALSE(wavein::HasDevice());
}

INSTANTIATE_TEST_SUITE_P(Servers, Capture, testing::ValuesIn(rig::GetServerKinds()), rig::ServerName);

} // namespace
