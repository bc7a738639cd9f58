// The sound files the program ships: one for every sound id, in the form the
// Sound thread plays.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "flight/sound/SoundFiles.h"
#include "platform/os/text/text.h"
#include "tests/support/test_paths.h"

// Loads the default WAV of each id below kFileCount and checks its format and length. A file that
// fails to load ends the test at once, while a wrong format or length is recorded and the loop
// goes on.
TEST(SoundFiles, EverySoundIdHasItsShippedFile) {
  for (uint16_t id = 0; id < sound::kFileCount; ++id) {
    const std::string name = plat::WideToUtf8(GetDefaultSoundName(id));
    const std::string path = mvtest::ProgramDataDir() + "/Sounds/" + name;
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV(path.c_str(), &format, &data, &length), nullptr) << name << ": " << SDL_GetError();
    EXPECT_EQ(format.freq, 22050) << name;
    EXPECT_EQ(format.format, AUDIO_S16LSB) << name;
    EXPECT_EQ(format.channels, 1) << name;
    // SDL gives the length in bytes, two per sample: 4410 and 88200 are the bounds.
    EXPECT_GT(length, 22050u * 2 / 10) << name << " lasts a tenth of a second at least";
    EXPECT_LT(length, 22050u * 2 * 2) << name << " lasts two seconds at most";
    SDL_FreeWAV(data);
  }
}
