#pragma once

#include "platform/media/sound.h"

#include <memory>
#include <span>

namespace wavein {

enum class Error { None, BadFormat, NoServer, Refused, Lost };

// Called on the capture thread.
class Receiver {
public:
    virtual void OnCaptured(std::span<const std::byte> samples) = 0;
    virtual void OnLost() = 0;

protected:
    ~Receiver() = default;
};

// An open source of sound. Destroying it hands over all that it has captured, and closes it.
class Capture {
public:
    virtual ~Capture() = default;
    virtual void Start(Receiver& receiver) = 0;
};

class Driver {
public:
    struct Opened {
        Error error = Error::None;
        std::unique_ptr<Capture> capture;
    };

    virtual ~Driver() = default;
    virtual bool HasDevice() = 0;
    virtual bool Supports(sound::PcmFormat format) = 0;
    virtual Opened Open(sound::PcmFormat format) = 0;
};

// The sound server's default source.
Driver& GetServerDriver();
// Puts a driver in its place; null gives the place back.
void InstallDriver(Driver* driver);

} // namespace wavein
