/*
 * Numbers voices from one counter and ignores names; the first id is 1.
 */
#include "support/NullAudioBackend.h"

namespace bench_support {

engine::VoiceId NullAudioBackend::CreateVoice(std::string_view) { return ++next_; }

}  // namespace bench_support
