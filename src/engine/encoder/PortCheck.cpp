#include "engine/encoder/PortCheck.h"

#include "engine/platform/EncoderPortFactory.h"

PortProblem CheckEncoderPort(const wxString& portName)
{
    const std::string name = portName.utf8_string();
    const std::unique_ptr<EncoderPort> port = MakeEncoderPort(name);
    if (!port->Open(name))
        return port->GetProblem();
    PortProblem problem = port->GetProblem();
    problem.kind = port->CheckBeforeSend();
    return problem;
}
