/*
 * Calls httpGet on a local server that gives prepared answers and records what it was asked. A 200
 * answer must yield its exact body, even an empty one, while error statuses, silence, unusable
 * addresses and a stopped server must all yield nullopt. The recorded requests show what was
 * really sent.
 */
#include "platform/win/HttpClient.h"

#include <gtest/gtest.h>

#include "support/HttpTestServer.h"

TEST(HttpClient, GetsTheBodyOfASuccessfulAnswerByteForByte) {
    HttpTestServer server;
    std::string big(300000, '\0');
    // Steps of 7 run through all 256 byte values before repeating, as 7 and 256 share no factor: i
    // = 37 gives 259 % 256 = 3. Zero bytes occur too, so a body cut at a terminator would not
    // match.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7 % 256);
    server.answer("/plain", {200, "1.5"});
    server.answer("/big", {200, big});
    server.answer("/empty", {200, ""});
    const std::wstring site = L"http://" + server.host();
    EXPECT_EQ(httpGet(site + L"/plain"), "1.5");
    EXPECT_EQ(httpGet(site + L"/big"), big) << "read in more than one piece";
    EXPECT_EQ(httpGet(site + L"/empty"), std::optional<std::string>("")) << "an empty body is an answer";
    EXPECT_EQ(httpGet(site + L"/plain?x=1&y=%41"), "1.5");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[3].target, "/plain?x=1&y=%41") << "the query goes along as written";
    for (const auto& r : requests) {
        EXPECT_NE(r.headers.find("Cache-Control: no-cache"), std::string::npos) << r.headers;
        EXPECT_NE(r.headers.find("Pragma: no-cache"), std::string::npos) << r.headers;
    }
}

TEST(HttpClient, AnyFailureGivesNothing) {
    HttpTestServer server;
    server.answer("/error", {500, "server trouble"});
    server.answer("/silent", {200, "never sent", true});
    const std::wstring site = L"http://" + server.host();
    EXPECT_EQ(httpGet(site + L"/missing"), std::nullopt) << "404";
    EXPECT_EQ(httpGet(site + L"/error"), std::nullopt) << "a body does not make an error an answer";
    EXPECT_EQ(httpGet(site + L"/silent"), std::nullopt) << "accepted, never answered: the time-out ends it";
    // One request for each of the three calls above, so a failed call is not repeated.
    EXPECT_EQ(server.requests().size(), 3u);
    for (const wchar_t* bad : {L"", L"not an address", L"ftp://127.0.0.1/x", L"https://127.0.0.1:1/x"})
        EXPECT_EQ(httpGet(bad), std::nullopt) << testing::PrintToString(std::wstring(bad));
    server.stop();
    EXPECT_EQ(httpGet(site + L"/missing"), std::nullopt) << "nothing listens";
}
