/*
 * Pins down the protocol spoken with a privileged daemon, from bytes to records. A stream is cut
 * into length-prefixed frames, a payload is parsed into a request with a sequence number, an
 * operation and typed arguments, and replies and result records are turned into JSON. The layers
 * are tested apart, with no socket or daemon: the tests feed strings in and compare values, error
 * codes or JSON text. A broken frame and a bad request are reported through separate error types.
 */
#include "privileged/DaemonReply.h"
#include "privileged/DaemonRequest.h"
#include "privileged/FanCapability.h"
#include "privileged/FrameDecoder.h"
#include "privileged/MaintenanceResult.h"
#include "privileged/PrivilegedRemovalResult.h"

#include <gtest/gtest.h>

namespace vantry {
namespace daemonProtocolTest {
namespace {

using nlohmann::json;

// A frame is a four-byte length, high byte first, and the payload: 7 bytes here, then 2, then
// 70000, which needs more than two length bytes.
TEST(FrameDecoderTest, CutsAStreamIntoFramesWhateverTheChunks) {
    std::string stream = encodeFrame("{\"a\":1}") + encodeFrame("{}") + encodeFrame(std::string(70000, 'x'));
    ASSERT_EQ(stream.substr(0, 4), std::string("\0\0\0\x07", 4));
    // Chunks of 1 and 3 bytes end inside the four-byte length, 4096 cuts the large payload, and
    // the full size delivers three frames in one append.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{4096}, stream.size()}) {
        FrameDecoder decoder(kMaxRequestFrameBytes);
        std::vector<std::string> frames;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            decoder.append(std::string_view(stream).substr(at, chunk));
            // One append can complete several frames, so the decoder is drained until it has none.
            // The outer result tells a broken stream, the inner optional a frame that is not
            // complete yet.
            while (true) {
                auto next = decoder.next();
                ASSERT_TRUE(next);
                if (!*next) break;
                frames.push_back(**next);
            }
        }
        ASSERT_EQ(frames.size(), 3u) << chunk;
        EXPECT_EQ(frames[0], "{\"a\":1}");
        EXPECT_EQ(frames[1], "{}");
        EXPECT_EQ(frames[2].size(), 70000u);
        EXPECT_FALSE(decoder.holdsPartialFrame());
    }
}

TEST(FrameDecoderTest, EmptyAndOversizedFramesBreakTheStream) {
    FrameDecoder empty(16);
    empty.append(std::string("\0\0\0\0", 4));
    // Asking twice gives the error twice: a broken stream does not recover at the next call.
    ASSERT_FALSE(empty.next());
    EXPECT_EQ(empty.next().error(), FrameError::emptyFrame);

    FrameDecoder large(16);
    large.append(std::string("\0\0\0\x11", 4));  // 17 bytes announced, none sent yet
    ASSERT_FALSE(large.next());
    EXPECT_EQ(large.next().error(), FrameError::tooLarge);

    FrameDecoder partial(16);
    partial.append(std::string("\0\0", 2));
    auto none = partial.next();
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    EXPECT_TRUE(partial.holdsPartialFrame());
}

TEST(DaemonRequestTest, EveryOperationRoundTripsWithItsArguments) {
    // One set of arguments serves all operations, so what one of them has no use for must not make
    // its request fail.
    const json args = {{"index", 1},          {"manual", true},         {"targetRPM", 2400},
                       {"taskIDs", {"dns"}},   {"paths", {"/a", "/b"}},  {"permanent", true},
                       {"label", "org.x"},     {"plistPath", "/L/x.plist"}, {"enable", true},
                       {"days", -3},           {"volume", ""}};
    for (auto operation : allCases<DaemonOperation>()) {
        auto parsed = parseRequest(requestPayload(7, operation, args));
        ASSERT_TRUE(parsed) << rawValue(operation);
        EXPECT_EQ(parsed->seq, 7u);
        EXPECT_EQ(parsed->operation, operation);
    }
    auto fan = parseRequest(requestPayload(1, DaemonOperation::setFan, args));
    EXPECT_EQ(fan->arguments.index, 1);
    EXPECT_TRUE(fan->arguments.manual);
    EXPECT_EQ(fan->arguments.targetRPM, 2400);
    auto removal = parseRequest(requestPayload(2, DaemonOperation::removeSupportPaths, args));
    EXPECT_EQ(removal->arguments.paths, (std::vector<std::string>{"/a", "/b"}));
    EXPECT_TRUE(removal->arguments.permanent);
    auto snapshots = parseRequest(requestPayload(3, DaemonOperation::deleteLocalSnapshots, args));
    EXPECT_EQ(snapshots->arguments.days, -3);
    EXPECT_EQ(rawValue(DaemonOperation::systemNetworkConnections), "systemNetworkConnectionsWithReply:");
    EXPECT_EQ(rawValue(DaemonOperation::checkupReadings), "checkupReadingsWithReply:");
    // Fails when an operation is added or removed, so a change to the daemon's surface has to be
    // made here too.
    EXPECT_EQ(allCases<DaemonOperation>().size(), 17u);
}

TEST(DaemonRequestTest, MalformedRequestsAreRefused) {
    struct Case {
        std::string payload;
        RequestError error;
    };
    // A valid operation with its arguments, reused so that a row built on it breaks in one other
    // place, such as the sequence number.
    const std::string ping = R"("op":"pingWithReply:","args":{})";
    // Types are strict: 1 is no boolean, 0.5 no index, and 9223372036854775808 is one more than a
    // signed 64-bit number holds. The 100 nested arrays are closed properly and still refused, for
    // their depth.
    const Case cases[] = {
        {"", RequestError::notJson},
        {"{\"seq\":1,", RequestError::notJson},
        {"{\"seq\":1," + ping + "} trailing", RequestError::notJson},
        {"{\"seq\":1," + ping + ",\"x\":\"\xff\"}", RequestError::notJson},
        {"[1]", RequestError::notAnObject},
        {"{" + ping + "}", RequestError::badSequence},
        {"{\"seq\":-1," + ping + "}", RequestError::badSequence},
        {"{\"seq\":1.5," + ping + "}", RequestError::badSequence},
        {"{\"seq\":\"1\"," + ping + "}", RequestError::badSequence},
        {R"({"seq":1,"op":"PingWithReply:","args":{}})", RequestError::unknownOperation},
        {R"({"seq":1,"op":"rm -rf /","args":{}})", RequestError::unknownOperation},
        {R"({"seq":1,"op":3,"args":{}})", RequestError::unknownOperation},
        // The other system's background-items dump and launchd switch are no operations here.
        {R"({"seq":1,"op":"dumpBackgroundItemsWithReply:","args":{}})", RequestError::unknownOperation},
        {R"({"seq":1,"op":"setLaunchdItemWithLabel:plistPath:enable:reply:","args":{"label":"a","plistPath":"/p","enable":true}})",
         RequestError::unknownOperation},
        {R"({"seq":1,"op":"pingWithReply:"})", RequestError::badArguments},
        {R"({"seq":1,"op":"pingWithReply:","args":[]})", RequestError::badArguments},
        {R"({"seq":1,"op":"removeTrashItemsWithPaths:reply:","args":{}})", RequestError::badArguments},
        {R"({"seq":1,"op":"removeTrashItemsWithPaths:reply:","args":{"paths":["/a",3]}})",
         RequestError::badArguments},
        {R"({"seq":1,"op":"removeTrashItemsWithPaths:reply:","args":{"paths":"/a"}})", RequestError::badArguments},
        {R"({"seq":1,"op":"removeAppBundlesWithPaths:permanent:reply:","args":{"paths":[],"permanent":1}})",
         RequestError::badArguments},
        {R"({"seq":1,"op":"setFanWithIndex:manual:targetRPM:reply:","args":{"index":0.5,"manual":true,"targetRPM":1}})",
         RequestError::badArguments},
        {R"({"seq":1,"op":"setFanWithIndex:manual:targetRPM:reply:","args":{"index":9223372036854775808,"manual":true,"targetRPM":1}})",
         RequestError::badArguments},
        {"{\"seq\":1," + ping + ",\"deep\":" + std::string(100, '[') + std::string(100, ']') + "}",
         RequestError::tooDeep},
    };
    for (const auto& [payload, error] : cases) {
        auto parsed = parseRequest(payload);
        ASSERT_FALSE(parsed) << payload;
        EXPECT_EQ(parsed.error(), error) << payload;
    }
    // A NUL inside a JSON string is data, left to the path rules to refuse.
    auto withNul = parseRequest(R"({"seq":1,"op":"removeTrashItemsWithPaths:reply:","args":{"paths":["/a\u0000b"]}})");
    ASSERT_TRUE(withNul);
    // The explicit length 4 keeps the NUL and the b after it; without it the expected string would
    // end at /a.
    EXPECT_EQ(withNul->arguments.paths.front(), std::string("/a\0b", 4));
}

TEST(DaemonReplyTest, EncodingCannotFailOnIllFormedText) {
    // Neither 0xFF nor 0xFE can occur in UTF-8, so each is replaced by U+FFFD, the three bytes EF
    // BF BD. By default the JSON library would throw on them.
    auto reply = dataReply(4, json::array({PrivilegedRemovalResult{"/bad\xff\xfe", false, "x", std::nullopt}}));
    std::string encoded = encodeJson(reply);
    auto decoded = json::parse(encoded);
    EXPECT_EQ(decoded["seq"], 4);
    EXPECT_EQ(decoded["data"][0]["path"], "/bad\xEF\xBF\xBD\xEF\xBF\xBD");
    // Keys come out in alphabetical order, which the text comparison relies on. A missing error is
    // written as null here, unlike the optional keys of the records below.
    EXPECT_EQ(encodeJson(okErrorReply(1, true, std::nullopt)), R"({"error":null,"ok":true,"seq":1})");
    EXPECT_EQ(encodeJson(countMessageReply(2, 0, "m")), R"({"count":0,"message":"m","seq":2})");
    EXPECT_EQ(encodeJson(textReply(3, "16")), R"({"seq":3,"text":"16"})");
}

TEST(WireRecordsTest, OptionalKeysAreLeftOutNotNull) {
    EXPECT_EQ(json(PrivilegedRemovalResult{"/p", true, std::nullopt, std::nullopt}),
              json::parse(R"({"path":"/p","removed":true})"));
    EXPECT_EQ(json(PrivilegedRemovalResult{"/p", false, "why", true}),
              json::parse(R"({"path":"/p","removed":false,"problem":"why","deniedBySystem":true})"));
    auto decoded = json::parse(R"({"path":"/p","removed":false})").get<PrivilegedRemovalResult>();
    EXPECT_EQ(decoded.problem, std::nullopt);
    // Optional keys may be absent, but without removed the record cannot be read and the
    // conversion throws.
    EXPECT_THROW(json::parse(R"({"path":"/p"})").get<PrivilegedRemovalResult>(), json::exception);

    EXPECT_EQ(json(FanCapability{0, 1200, 6000, 1800, false, false}),
              json::parse(R"({"index":0,"minRPM":1200,"maxRPM":6000,"currentRPM":1800,"controllable":false,"manual":false})"));
    auto unknownMode = json::parse(R"({"index":1,"minRPM":0,"maxRPM":0,"currentRPM":0,"controllable":false})");
    // An absent key means that the mode is unknown, which must not be confused with a fan known to
    // be not manual.
    EXPECT_EQ(unknownMode.get<FanCapability>().manual, std::nullopt);

    MaintenanceResult result{"dns", false, -1, "Unknown maintenance task"};
    EXPECT_EQ(json(result), json::parse(R"({"id":"dns","ok":false,"exit":-1,"output":"Unknown maintenance task"})"));
    EXPECT_EQ(json(result).get<MaintenanceResult>(), result);
}

}  // namespace
}  // namespace daemonProtocolTest
}  // namespace vantry
