// What a fill and a capture leave of a stored password in the add-in's own
// process: the store decrypts every entry of the page on both roads, and no
// clear copy of an entry that the page never shows may outlive its use.
#include "CaptureFixture.h"

#include "AutoAnswer.h"
#include "HtmlCom.h"
#include "SecretText.h"
#include "testsupport/MaskedText.h"

#include <string_view>

namespace {

// The second account's password: made of pieces, so that the test itself
// never holds it whole where the scan looks (the pieces are in the
// program's image, which it does not).
constexpr std::wstring_view kPieces[] = {L"Qv7#lm", L"-never-", L"Shown42"};

} // namespace

class CaptureMemory : public CaptureFixture {};

TEST_F(CaptureMemory, NoClearPasswordIsLeftInMemoryAfterAFillOrACapture) {
    const MaskedText unshown({kPieces[0], kPieces[1], kPieces[2]});
    const std::wstring url = CapturePage(L"capture.html");
    CreateBand();
    {
        // Two accounts for the log-in form: the first fills itself in.
        CDataWebForm page;
        page.m_strUrl = url;
        page.m_strTitle = L"テスト";
        CDataWebItem& first = page.AddItem();
        MakeMember(first, L"会員", L"taro", L"secret");
        first.m_nAutoInput = 1;
        std::wstring password;
        password.reserve(32); // joined in place: no partial copy is freed
        for (std::wstring_view piece : kPieces)
            password.append(piece);
        CDataWebItem& second = page.AddItem();
        MakeMember(second, L"別会員", L"jiro", password);
        SecureWipe(password);
        ASSERT_EQ(Store().SetWebPageData(&page, nullptr), 0);
        SecureWipe(second.m_ctrls[1]->TextValue()->m_strValue); // the test's own copy
    }
    EXPECT_FALSE(unshown.FoundInMemory()) << "stored: the encryption's copies are left";

    Show(L"capture.html");
    {
        const peltrix::test::AutoAnswer fill(AUTH_CASE_INPUT, peltrix::test::AutoAnswer::kAllow);
        ScriptedUser user({});
        EXPECT_EQ(Store().AutoInput(Browser(), url, L""), 1);
        EXPECT_EQ(user.Finish(), std::vector<std::wstring>{});
    }
    ScopedBstr filled;
    auto pw = As<IHTMLInputElement>(Named(L"pw"), IID_IHTMLInputElement);
    ASSERT_TRUE(pw);
    ASSERT_EQ(pw->get_value(filled.Out()), S_OK);
    EXPECT_EQ(filled.Text(), L"secret") << "the first account filled in";
    EXPECT_FALSE(unshown.FoundInMemory()) << "after the fill, which decrypted both accounts";

    // The filled form sent as it is: the capture reads the page's entries
    // decrypted, finds the first identical and asks nothing.
    {
        ScriptedUser user({});
        ClickOn(L"go");
        EXPECT_EQ(user.Finish(), std::vector<std::wstring>{});
    }
    FinishNavigation();
    EXPECT_FALSE(unshown.FoundInMemory()) << "after the capture";
}
