#include <gtest/gtest.h>

#include "engine/station/StationTexts.h"

namespace
{
PortProblem Refusal(int code, const char* reason)
{
    PortProblem problem;
    problem.kind = PortProblemKind::EncoderRefused;
    problem.device = "tcp://127.0.0.1:4001";
    problem.systemError = code;
    problem.systemErrorText = reason;
    return problem;
}

// The encoder's own reason reaches the box, the status text's tooltip and the log line.
TEST(UecpFailureTextTest, ARefusalNamesTheEncodersReason)
{
    const PortProblem problem = Refusal(6, "parameter out of range");
    EXPECT_EQ(DescribeSendFailureForBox(SendOutcome::EncoderRefused, problem),
              "The encoder refused the texts.\nthe encoder at tcp://127.0.0.1:4001 refused the "
              "message: parameter out of range (code 6)");
    EXPECT_EQ(DescribeFailureInFull(SendOutcome::EncoderRefused, problem),
              "the encoder at tcp://127.0.0.1:4001 refused the message: parameter out of range "
              "(code 6)");
    EXPECT_EQ(DescribeRetryForLog(SendOutcome::EncoderRefused, "Song", problem),
              "Send failed: the encoder at tcp://127.0.0.1:4001 refused the message: parameter "
              "out of range (code 6); \"Song\" will be sent again");
}

TEST(UecpFailureTextTest, NoAcknowledgementIsSaid)
{
    EXPECT_NE(DescribeSendFailureForBox(SendOutcome::NotAcknowledged).Find("acknowledge"),
              wxNOT_FOUND);
    EXPECT_EQ(DescribeFailureInFull(SendOutcome::NotAcknowledged),
              "the encoder did not acknowledge the message");
}
}
