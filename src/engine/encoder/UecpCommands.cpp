#include "engine/encoder/UecpCommands.h"

#include "engine/encoder/EncoderProtocol.h"
#include "engine/encoder/PsPages.h"
#include "engine/encoder/RdsCharset.h"
#include "engine/encoder/TextBytes.h"

namespace
{
std::string ToRdsBytes(const wxString& text)
{
    return ToEncoderBytes(ToWireCharacters(text, TextCharset::Rds));
}

unsigned char NextSequence(unsigned char last)
{
    return last == 255 ? 1 : static_cast<unsigned char>(last + 1);
}
}

std::vector<UecpMessage> BuildUecpMessages(const wxString& ps, const wxString& rt, bool split,
                                           const StationIdentity& identity,
                                           const UecpSettings& settings, const UecpCache& cache)
{
    std::vector<UecpMessage> messages;
    unsigned char sequence = cache.lastSequence;
    const UecpTarget target = settings.target;
    const auto add = [&](const std::string& element) -> UecpMessage& {
        UecpMessage message;
        if (settings.countSequence)
            sequence = NextSequence(sequence);
        message.sequence = settings.countSequence ? sequence : 0;
        message.frame = EncodeUecpFrame(settings.address, message.sequence, element);
        messages.push_back(std::move(message));
        return messages.back();
    };
    const StationIdentity& sent = cache.identitySent;

    if (identity.pi && identity.pi != sent.pi)
        add(MakeUecpPi(target, *identity.pi)).recordsIdentity.pi = identity.pi;
    if (identity.pty && identity.pty != sent.pty)
        add(MakeUecpPty(target, static_cast<unsigned char>(*identity.pty))).recordsIdentity.pty =
            identity.pty;
    if (identity.ptyn && identity.ptyn != sent.ptyn)
        add(MakeUecpPtyn(target, ToRdsBytes(*identity.ptyn))).recordsIdentity.ptyn = identity.ptyn;
    if ((identity.ta || identity.tp) && (identity.ta != sent.ta || identity.tp != sent.tp))
    {
        UecpMessage& message = add(MakeUecpTaTp(target, identity.ta.value_or(false),
                                                identity.tp.value_or(false)));
        message.recordsIdentity.ta = identity.ta;
        message.recordsIdentity.tp = identity.tp;
    }
    if (identity.ms && identity.ms != sent.ms)
        add(MakeUecpMs(target, *identity.ms)).recordsIdentity.ms = identity.ms;
    if (identity.di && identity.di != sent.di)
        add(MakeUecpDi(target, static_cast<unsigned char>(*identity.di))).recordsIdentity.di =
            identity.di;

    add(MakeUecpPs(target, ToRdsBytes(BuildPsPages(ps, split)[0])));

    const std::string rtBytes = ToRdsBytes(rt).substr(0, kUecpRtLength);
    const bool flag = cache.lastRt == rtBytes ? cache.rtFlag : cache.lastRt && !cache.rtFlag;
    UecpMessage& rtMessage = add(MakeUecpRt(target, rtBytes, flag));
    rtMessage.recordsRt = rtBytes;
    rtMessage.rtFlag = flag;
    return messages;
}

void RecordSent(const UecpMessage& message, UecpCache& cache)
{
    if (message.sequence != 0)
        cache.lastSequence = message.sequence;
    MergeIdentity(message.recordsIdentity, cache.identitySent);
    if (message.recordsRt)
    {
        cache.lastRt = message.recordsRt;
        cache.rtFlag = message.rtFlag;
    }
}

unsigned long UecpPauseMs(std::size_t frameBytes, unsigned baudRate)
{
    const unsigned long bitsOnLine = static_cast<unsigned long>(frameBytes) * 10;
    const unsigned long lineMs = (bitsOnLine * 1000 + baudRate - 1) / baudRate;
    return lineMs + GetProtocolTiming(EncoderProtocol::Uecp).pauseMs;
}
