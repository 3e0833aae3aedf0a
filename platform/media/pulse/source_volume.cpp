#include "platform/media/pulse/source_volume.h"

#include "platform/base/text.h"
#include "platform/profile/profile.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

using auxiliary::FullLevel;
using auxiliary::FullVolume;
using auxiliary::Volume;

namespace pulse {
namespace {

constexpr char ProfileName[] = "volume.ini";
constexpr char Section[] = "Volume";
// A slider must not drag behind a frozen server.
constexpr Duration SliderPatience = std::chrono::milliseconds(500);

// Guards the profile and `unsaved` against the audio threads.
std::mutex storeMutex;
// What a read-only settings folder refused holds for this run.
std::map<sound::Source, Volume> unsaved;

std::optional<Volume> Load(sound::Source source)
{
    const std::lock_guard lock(storeMutex);
    if (const auto found = unsaved.find(source); found != unsaved.end())
        return found->second;
    const auto levels = Split(CProfile(ProfileName).GetString(Section, GetApplicationId(source)), " ");
    if (levels.size() != 2)
        return std::nullopt;
    const auto parse = [](const std::string& text) {
        return static_cast<std::uint16_t>(std::clamp<int>(ParseInt(text).value_or(0), 0, FullLevel));
    };
    return Volume{parse(levels[0]), parse(levels[1])};
}

void Store(sound::Source source, Volume volume)
{
    const std::lock_guard lock(storeMutex);
    const std::string levels = std::to_string(volume.left) + " " + std::to_string(volume.right);
    if (CProfile(ProfileName).WriteString(Section, GetApplicationId(source), levels))
        unsaved.erase(source);
    else
        unsaved[source] = volume;
}

// The scales differ by one step at the top, where the samples must pass untouched.
pa_volume_t ToServerLevel(std::uint16_t level)
{
    return level == FullLevel ? PA_VOLUME_NORM : level;
}

std::uint16_t FromServerLevel(pa_volume_t level)
{
    return static_cast<std::uint16_t>(std::min<pa_volume_t>(level, FullLevel));
}

pa_cvolume ToServerVolume(Volume volume, const pa_channel_map& map)
{
    pa_cvolume levels;
    pa_cvolume_set(&levels, map.channels, ToServerLevel(std::max(volume.left, volume.right)));
    pa_cvolume_set_position(&levels, &map, PA_CHANNEL_POSITION_FRONT_LEFT, ToServerLevel(volume.left));
    pa_cvolume_set_position(&levels, &map, PA_CHANNEL_POSITION_FRONT_RIGHT, ToServerLevel(volume.right));
    return levels;
}

Volume FromServerVolume(const pa_cvolume& levels, const pa_channel_map& map)
{
    const auto levelAt = [&](pa_channel_position_t position) {
        return FromServerLevel(pa_channel_map_has_position(&map, position)
                                   ? pa_cvolume_get_position(&levels, &map, position)
                                   : pa_cvolume_max(&levels));
    };
    return {levelAt(PA_CHANNEL_POSITION_FRONT_LEFT), levelAt(PA_CHANNEL_POSITION_FRONT_RIGHT)};
}

struct StreamSearch {
    const char* applicationId;
    std::map<std::uint32_t, pa_channel_map> found;
};

void CollectStream(pa_context*, const pa_sink_input_info* info, int, void* data)
{
    auto& search = *static_cast<StreamSearch*>(data);
    const char* id = info ? pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_ID) : nullptr;
    if (id && std::strcmp(id, search.applicationId) == 0)
        search.found[info->index] = info->channel_map;
}

} // namespace

Volume GetSourceVolume(sound::Source source)
{
    return Load(source).value_or(FullVolume);
}

void SetSourceVolume(sound::Source source, Volume volume)
{
    if (Load(source) != volume)
        Store(source, volume);

    Connection connection(source, SliderPatience);
    if (!connection.IsGood())
        return;
    StreamSearch search{GetApplicationId(source)};
    connection.Await(pa_context_get_sink_input_info_list(connection.Get(), CollectStream, &search));
    for (const auto& [index, map] : search.found) {
        const pa_cvolume levels = ToServerVolume(volume, map);
        connection.Await(
            pa_context_set_sink_input_volume(connection.Get(), index, &levels, nullptr, nullptr));
    }
}

StreamVolume::StreamVolume(sound::Source source) : m_source(source) {}

std::optional<pa_cvolume> StreamVolume::GetInitial(pa_stream* stream) const
{
    const std::optional<Volume> stored = Load(m_source);
    if (!stored)
        return std::nullopt;
    return ToServerVolume(*stored, *pa_stream_get_channel_map(stream));
}

void StreamVolume::Follow(pa_context* context, pa_stream* stream)
{
    m_streamIndex = pa_stream_get_index(stream);
    // What is stored now, which the user may have changed while the server was away.
    const std::optional<Volume> stored = Load(m_source);
    m_changes.OnNewStream(stored);
    // PipeWire's session manager gives a new stream the volume it saw last, whatever was asked for.
    if (stored) {
        const pa_cvolume levels = ToServerVolume(*stored, *pa_stream_get_channel_map(stream));
        Detach(pa_context_set_sink_input_volume(context, m_streamIndex, &levels, nullptr, nullptr));
    }

    const auto onEvent = [](pa_context* from, pa_subscription_event_type_t, std::uint32_t index, void* data) {
        if (auto* self = static_cast<StreamVolume*>(data); index == self->m_streamIndex)
            self->Ask(from);
    };
    pa_context_set_subscribe_callback(context, onEvent, this);
    Detach(pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr));
    // Asked after the volume was given: a server that already had it sends no change, and until the
    // stream is told of at it, no change of the user's is taken.
    Ask(context);
}

void StreamVolume::Ask(pa_context* context)
{
    const auto onAnswer = [](pa_context*, const pa_sink_input_info* info, int, void* self) {
        if (info)
            static_cast<StreamVolume*>(self)->OnAnswer(*info);
    };
    Detach(pa_context_get_sink_input_info(context, m_streamIndex, onAnswer, this));
}

void StreamVolume::OnAnswer(const pa_sink_input_info& info)
{
    if (const auto changed = m_changes.Take(FromServerVolume(info.volume, info.channel_map), Load(m_source)))
        Store(m_source, *changed);
}

} // namespace pulse
