#pragma once

#include <optional>
#include <vector>

#include <wx/string.h>

#include "engine/encoder/EncoderProtocol.h"
#include "engine/encoder/PiraCommands.h"
#include "engine/encoder/RdsCharset.h"
#include "engine/encoder/RdsDelay.h"
#include "engine/encoder/SendOutcome.h"
#include "engine/encoder/SendReport.h"
#include "engine/encoder/StationIdentity.h"
#include "engine/encoder/UecpCommands.h"
#include "engine/platform/PortProblem.h"

// What a send needs to know besides the texts: which port, which protocol, the PS delay and
// mode, and the character set. Typed: no list positions, no label texts.
struct LinkSettings
{
    wxString portName;  // one port, or a ';'-separated list of them (EncoderPortList.h)
    std::optional<EncoderProtocol> protocol = EncoderProtocol::PcsElectronics;  // none: no send
    std::optional<RdsDelay> delay = RdsDelay::FromSeconds(1);
    bool split = true;  // the PS word by word; false: it scrolls
    TextCharset charset = TextCharset::Latin1;
    StationIdentity identity;  // sent over PIRA and UECP; PCS-Electronics frames cannot carry it
    UecpSettings uecp;
};

// One encoder of the port list, and what the link remembers of it between sends.
struct EncoderChannel
{
    wxString portName;
    PiraCache piraCache;
    UecpCache uecpCache;
    PortProblem lastProblem;  // why its port would not do at the last send; None when it did
    SendOutcome lastOutcome = SendOutcome::NothingToSend;
};

// Everything between the operator's texts and the encoders: the ports, the protocol, the PS
// delay and mode, and for each encoder PIRA's memory of what it was last told. Each Send is one
// whole transmission to every listed encoder at once, and returns how it went and shows nothing;
// the window decides what to say.
class EncoderLink
{
public:
    EncoderLink();

    void Configure(const LinkSettings& settings);
    // The encoders the name lists. An encoder that stays on the list keeps its PIRA cache; so
    // does the one encoder of a single port whose name changes, as it always has.
    void SetPortName(const wxString& portName);
    void SetProtocol(std::optional<EncoderProtocol> protocol) { m_protocol = protocol; }
    void SetDelay(std::optional<RdsDelay> delay) { m_delay = delay; }
    void SetSplit(bool split) { m_split = split; }
    void SetCharset(TextCharset charset) { m_charset = charset; }
    // RadioText Plus over PIRA: with it on, each PIRA send tags its RT or says that no item
    // runs (PiraCommands.h); PCS-Electronics frames have no place for it.
    void SetRtPlus(bool rtPlus) { m_rtPlus = rtPlus; }
    void SetIdentity(const StationIdentity& identity) { m_identity = identity; }
    void SetUecp(const UecpSettings& uecp) { m_uecp = uecp; }

    // A new connection: every encoder is told the station's identity again at the next send,
    // whatever it was told before.
    void ForgetIdentitySent();

    TextCharset GetCharset() const { return m_charset; }

    // True when every listed port would do right now (CheckEncoderPort): a device opens
    // exclusively and is a terminal line, an encoder on the network takes a connection.
    bool CanOpenPort() const;
    // The same check, saying why not (FirstPortProblem).
    PortProblem CheckPort() const;
    // The check of each listed port, in list order; the ports are checked at the same time.
    std::vector<EncoderPortCheck> CheckPorts() const;

    // Sends the PS and the RT in the chosen protocol; NothingToSend when none is chosen. The
    // one place where the protocol is chosen. rtTags: the RT+ items of an RT that is a fed
    // title; nothing for any other RT. onlyTo: the listed ports to send to, empty for all (a
    // retry for the encoders that missed a send); when none of them is listed any more, all.
    SendOutcome Send(const wxString& ps, const wxString& rt,
                     const std::optional<RtPlusTags>& rtTags = std::nullopt,
                     const std::vector<wxString>& onlyTo = {});

    // One transmission in a given protocol, whatever protocol is chosen. Each encoder has a
    // transmission of its own, all at the same time: the send lasts as long as the slowest.
    // After a failed one that encoder's PIRA cache is forgotten: the encoder may have restarted
    // meanwhile and lost its PS mode and label period, so its next send tells it again.
    SendOutcome SendPcsElectronics(const wxString& ps, const wxString& rt,
                                   const std::vector<wxString>& onlyTo = {});
    SendOutcome SendPira(const wxString& ps, const wxString& rt,
                         const std::optional<RtPlusTags>& rtTags = std::nullopt,
                         const std::vector<wxString>& onlyTo = {});
    // One frame per message element; a negative acknowledgement ends that encoder's send
    // EncoderRefused, its reason in the send's problem (kind EncoderRefused, the code in
    // systemError). With acknowledgements asked for, a frame not answered within the bound
    // ends it NotAcknowledged.
    SendOutcome SendUecp(const wxString& ps, const wxString& rt,
                         const std::vector<wxString>& onlyTo = {});

    // RT+ was turned off: each PIRA encoder last told "RTPRUN=1" is told "RTPRUN=0" now, so
    // that it stops tagging what comes next. Nothing for the others, nor when the protocol is
    // not PIRA (the next PIRA send says it). The last send's report is left alone.
    void StopRtPlus();

    // Why the last send's port would not open or take its settings (the first listed encoder's
    // that would not); kind None when they all did (naming the first one's device), or when that
    // send opened nothing (NothingToSend).
    const PortProblem& GetLastSendProblem() const { return m_lastSendProblem; }
    // How the last send went at each listed encoder.
    const SendReport& GetLastSendReport() const { return m_lastReport; }

    // Kept for the whole run, across connections and protocol changes: the first encoder's,
    // and each encoder's with its port.
    const PiraCache& GetPiraCache() const { return m_channels.front().piraCache; }
    const std::vector<EncoderChannel>& GetChannels() const { return m_channels; }

private:
    std::vector<EncoderChannel*> SelectChannels(const std::vector<wxString>& onlyTo);
    SendOutcome Report(const std::vector<EncoderChannel*>& sentTo);

    std::vector<EncoderChannel> m_channels;  // never empty
    std::optional<EncoderProtocol> m_protocol = EncoderProtocol::PcsElectronics;
    std::optional<RdsDelay> m_delay = RdsDelay::FromSeconds(1);
    bool m_split = true;
    TextCharset m_charset = TextCharset::Latin1;
    bool m_rtPlus = false;
    StationIdentity m_identity;
    UecpSettings m_uecp;
    PortProblem m_lastSendProblem;
    SendReport m_lastReport;
};
