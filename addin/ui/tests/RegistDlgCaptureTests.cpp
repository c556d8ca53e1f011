// The page capture on its own: the model built from the page, without a window.
#include "RegistDlgFixture.h"

#include "OptionKeyBackup.h"
#include "RegistHtml.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

const CDataWebItem* ItemOf(const CDataWebForm& form, const std::wstring& formName) {
    for (const auto& item : form.m_items)
        if (item->m_strFormName == formName) return item.get();
    return nullptr;
}

std::string Utf8(const std::wstring& text) {
    std::string bytes(text.size() * 4, '\0');
    bytes.resize(static_cast<size_t>(
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                              static_cast<int>(bytes.size()), nullptr, nullptr)));
    return bytes;
}

std::string FileBytes(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<int> Kinds(const CDataWebItem& item) {
    std::vector<int> kinds;
    for (const auto& ctrl : item.m_ctrls)
        kinds.push_back(ctrl->m_nType);
    return kinds;
}

// The live page's control named name, or null.
CComPtr<IHTMLElement> PageControl(IHTMLDocument2* page, const wchar_t* name) {
    CComPtr<IHTMLElementCollection> all;
    long count = 0;
    if (FAILED(page->get_all(&all)) || !all || FAILED(all->get_length(&count))) return {};
    for (long i = 0; i < count; ++i) {
        CComPtr<IHTMLElement> element;
        if (SUCCEEDED(ItemAt(all.p, i, IID_IHTMLElement, element)) &&
            regist::ControlName(element) == name)
            return element;
    }
    return {};
}

// The sending marks of an item's submit buttons, in list order.
std::vector<int> SendingMarks(const CDataWebItem& item) {
    std::vector<int> marks;
    for (const auto& ctrl : item.m_ctrls)
        if (ctrl->m_nType == D_WEB_CTRL_SUBMIT) marks.push_back(ctrl->ButtonValue()->m_nSelected);
    return marks;
}

} // namespace

TEST_F(RegistDlgTest, CaptureMakesOneItemPerFormWithControlsInPageOrder) {
    CRegistDlg dialog(Page(), 0, CRegistDlg::STATE_NEW);
    ASSERT_TRUE(dialog.UpdatePageData());
    const CDataWebForm* form = dialog.PageForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->m_strTitle, L"会員ログイン");
    EXPECT_EQ(form->m_strUrl, PageUrl());
    // The form with only a hidden input leaves no item behind.
    ASSERT_EQ(form->m_items.size(), 2u);
    const CDataWebItem* login = ItemOf(*form, L"login");
    const CDataWebItem* search = ItemOf(*form, L"search");
    ASSERT_TRUE(login && search);
    EXPECT_EQ(login->m_nIndex, 0);
    EXPECT_EQ(search->m_nIndex, 1);
    EXPECT_EQ(Kinds(*login), (std::vector<int>{D_WEB_CTRL_TEXT, D_WEB_CTRL_PSWD, D_WEB_CTRL_SELECT,
                                               D_WEB_CTRL_CHECK, D_WEB_CTRL_RADIO, D_WEB_CTRL_MULTI,
                                               D_WEB_CTRL_SUBMIT, D_WEB_CTRL_SUBMIT}));
    // Positions follow the page's element order.
    int previous = -1;
    for (const auto& ctrl : login->m_ctrls) {
        EXPECT_GT(ctrl->m_nPosition, previous) << ctrl->m_strName.c_str();
        previous = ctrl->m_nPosition;
    }

    const CDataWebSelCtrl* domain = FindStored(*login, D_WEB_CTRL_SELECT, L"domain")->SelValue();
    ASSERT_EQ(domain->m_elements.size(), 2u);
    EXPECT_EQ(domain->m_elements[0]->m_strText, L"本社");
    EXPECT_EQ(domain->m_elements[0]->m_nSelect, 0);
    // "branch selected": the mark selects the option and is dropped.
    EXPECT_EQ(domain->m_elements[1]->m_strValue, L"branch");
    EXPECT_EQ(domain->m_elements[1]->m_nSelect, 1);

    const CDataWebSelCtrl* mode = FindStored(*login, D_WEB_CTRL_RADIO, L"mode")->SelValue();
    ASSERT_EQ(mode->m_elements.size(), 2u);
    EXPECT_EQ(mode->m_elements[0]->m_nSelect, 1);
    EXPECT_EQ(mode->m_elements[1]->m_nSelect, 0);

    EXPECT_EQ(FindStored(*login, D_WEB_CTRL_TEXT, L"user")->TextValue()->m_nDataLen, 20);
    // maxlength 600 is more than a stored length may be.
    EXPECT_EQ(FindStored(*search, D_WEB_CTRL_TEXT, L"q")->TextValue()->m_nDataLen, -1);
    EXPECT_EQ(FindStored(*search, D_WEB_CTRL_TEXT, L"q")->TextValue()->m_strValue, L"初期値");
    const CDataWebMultiText* memo = FindStored(*login, D_WEB_CTRL_MULTI, L"memo")->MultiValue();
    EXPECT_EQ(memo->m_nRows, 3);
    EXPECT_EQ(memo->m_nCols, 20);
    // Nothing points into the live page.
    for (const auto& ctrl : login->m_ctrls)
        EXPECT_FALSE(ctrl->m_element);
}

TEST_F(RegistDlgTest, EachFormIsSentByTheClickedButtonElseByItsFirst) {
    const auto sending = [](const CDataWebForm& form) {
        std::vector<int> marks = SendingMarks(*ItemOf(form, L"login"));
        marks.push_back(SendingMarks(*ItemOf(form, L"search")).at(0));
        return marks; // go, back, 検索
    };
    // Without a click (the toolbar; the fill-in's re-registration, which
    // passes the form's index) the row to select does not choose buttons.
    for (const int selForm : {0, 1}) {
        SCOPED_TRACE(selForm);
        CRegistDlg dialog(Page(), selForm, CRegistDlg::STATE_NEW);
        ASSERT_TRUE(dialog.UpdatePageData());
        EXPECT_EQ(sending(*dialog.PageForm()), (std::vector<int>{1, 0, 1}));
    }
    // "戻る" clicked: it sends its form; the other form keeps its first.
    CComPtr<IHTMLElement> back = PageControl(Page(), L"back");
    ASSERT_TRUE(back);
    CRegistDlg clicked(Page(), 0, CRegistDlg::STATE_NEW, back);
    ASSERT_TRUE(clicked.UpdatePageData());
    EXPECT_EQ(sending(*clicked.PageForm()), (std::vector<int>{0, 1, 1}));
}

TEST_F(RegistDlgTest, CaptureWithoutDocumentFails) {
    CRegistDlg dialog(nullptr, 0, CRegistDlg::STATE_NEW);
    EXPECT_FALSE(dialog.UpdatePageData());
    EXPECT_EQ(dialog.PageForm(), nullptr);
}

class RegistDlgStoredTest : public RegistDlgTest {
protected:
    static constexpr const wchar_t* kStoredPassword = L"pw-秘密&<x>";

    // Stores the page as a user would have: item "login" named, with values;
    // alter changes the login entry before it is stored.
    void StoreLogin(const std::wstring& user, const std::wstring& q,
                    const std::function<void(CDataWebItem&)>& alter = {}) {
        CRegistDlg capture(Page(), 0, CRegistDlg::STATE_NEW);
        ASSERT_TRUE(capture.UpdatePageData());
        CDataWebForm* form = capture.PageForm();
        for (auto& item : form->m_items) {
            item->m_strName = item->m_strFormName == L"login" ? L"ログイン" : L"検索";
            for (auto& ctrl : item->m_ctrls) {
                if (ctrl->m_strName == L"user") ctrl->TextValue()->m_strValue = user;
                if (ctrl->m_strName == L"q") ctrl->TextValue()->m_strValue = q;
                if (ctrl->m_strName == L"pass") ctrl->TextValue()->m_strValue = kStoredPassword;
            }
            if (alter && item->m_strFormName == L"login") alter(*item);
        }
        CExpData store;
        ASSERT_EQ(store.SetWebPageData(form, form->m_items[0].get()), 0);
    }
};

TEST_F(RegistDlgStoredTest, NewStateShowsTheStoredValues) {
    StoreLogin(L"stored.user", L"stored query");
    CRegistDlg dialog(Page(), 0, CRegistDlg::STATE_NEW);
    ASSERT_TRUE(dialog.UpdatePageData());
    const CDataWebItem* search = ItemOf(*dialog.PageForm(), L"search");
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->m_strName, L"検索");
    const CDataWebCtrl* q = FindStored(*search, D_WEB_CTRL_TEXT, L"q");
    EXPECT_EQ(q->TextValue()->m_strValue, L"stored query");
    EXPECT_EQ(q->m_nChanged, 0);
}

TEST_F(RegistDlgStoredTest, OverwriteKeepsStoredValuesForEmptyFieldsAndTakesChangedOnes) {
    StoreLogin(L"stored.user", L"stored query");
    CRegistDlg dialog(Page(), 0, CRegistDlg::STATE_OVERWRITE);
    ASSERT_TRUE(dialog.UpdatePageData());
    const CDataWebItem* login = ItemOf(*dialog.PageForm(), L"login");
    const CDataWebItem* search = ItemOf(*dialog.PageForm(), L"search");
    ASSERT_TRUE(login && search);
    // The page's user field is empty: the stored value stays.
    const CDataWebCtrl* user = FindStored(*login, D_WEB_CTRL_TEXT, L"user");
    EXPECT_EQ(user->TextValue()->m_strValue, L"stored.user");
    EXPECT_EQ(user->m_nChanged, 0);
    // The page's query differs: it replaces the stored one.
    const CDataWebCtrl* q = FindStored(*search, D_WEB_CTRL_TEXT, L"q");
    EXPECT_EQ(q->TextValue()->m_strValue, L"初期値");
    EXPECT_EQ(q->m_nChanged, 1);
}

TEST_F(RegistDlgStoredTest, AddStateListsACopyOfTheChosenFormAsANewItem) {
    StoreLogin(L"stored.user", L"stored query");
    CRegistDlg dialog(Page(), 1, CRegistDlg::STATE_ADD);
    std::vector<ListRow> rows;
    int selected = -1;
    std::wstring name;
    Run(dialog, [&](DialogDriver& driver) {
        const HWND dlg = driver.Dialog();
        rows = ReadRows(dlg);
        selected = SelectedRow(dlg);
        name = BoxText(dlg, IDC_REGIST_NAME);
        DialogDriver::Click(dlg, IDCANCEL);
        if (HWND box = DialogDriver::WaitForMessageBox(dlg, 1000)) Answer(box, IDYES);
    });
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, L"ログイン");
    EXPECT_EQ(rows[1].name, L"検索");
    EXPECT_EQ(rows[2].name, L"アイテム1(新規登録)");
    EXPECT_EQ(rows[2].form, L"search");
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(name, L"アイテム1");
    EXPECT_EQ(dialog.State(), CRegistDlg::STATE_NEW);
    const CDataWebItem* added = dialog.PageForm()->m_items.back().get();
    EXPECT_TRUE(added->m_strKey.empty());
    EXPECT_EQ(added->m_nAutoInput, 0);
    EXPECT_EQ(FindStored(*added, D_WEB_CTRL_TEXT, L"q")->TextValue()->m_strValue, L"初期値");
}

TEST_F(RegistDlgStoredTest, TheClickedButtonSendsTheOverwrittenAndTheAddedEntry) {
    // Stored before the sending button was recorded: no button marked.
    StoreLogin(L"stored.user", L"stored query", [](CDataWebItem& login) {
        for (auto& ctrl : login.m_ctrls)
            if (CDataWebButtonValue* button = ctrl->ButtonValue()) button->m_nSelected = 0;
    });
    CComPtr<IHTMLElement> back = PageControl(Page(), L"back");
    ASSERT_TRUE(back);
    for (const int state : {CRegistDlg::STATE_OVERWRITE, CRegistDlg::STATE_ADD}) {
        SCOPED_TRACE(state);
        CRegistDlg dialog(Page(), 0, state, back);
        ASSERT_TRUE(dialog.UpdatePageData());
        int logins = 0;
        for (const auto& item : dialog.PageForm()->m_items) {
            if (item->m_strFormName != L"login") continue;
            ++logins;
            EXPECT_EQ(SendingMarks(*item), (std::vector<int>{0, 1})) << "go, back";
        }
        EXPECT_EQ(logins, state == CRegistDlg::STATE_ADD ? 2 : 1);
    }
}

TEST_F(RegistDlgStoredTest, TheClickedButtonSendsAnEntrySavedAfterAnApplyInTheSameDialog) {
    // Two accounts for the login form, stored with no button marked.
    const auto unmark = [](CDataWebItem& login) {
        for (auto& ctrl : login.m_ctrls)
            if (CDataWebButtonValue* button = ctrl->ButtonValue()) button->m_nSelected = 0;
    };
    StoreLogin(L"stored.user", L"stored query", unmark);
    {
        auto page = Stored();
        ASSERT_NE(page, nullptr);
        CDataWebItem& second = page->AddItem();
        second.Copy(*ItemOf(*page, L"login"));
        second.m_strKey.clear();
        for (auto& ctrl : second.m_ctrls)
            ctrl->m_strKey.clear();
        second.m_strName = L"家族";
        CExpData store;
        ASSERT_EQ(store.SetWebPageData(page.get(), &second), 0);
    }
    CComPtr<IHTMLElement> back = PageControl(Page(), L"back");
    ASSERT_TRUE(back);
    CRegistDlg dialog(Page(), 0, CRegistDlg::STATE_OVERWRITE, back);
    Run(dialog, [&](DialogDriver& driver) {
        const HWND dlg = driver.Dialog();
        if (!WaitForCopy(dlg, 8)) return;
        DialogDriver::Click(dlg, IDC_REGIST_APPLY);
        WaitFor([&] { return ::IsWindowEnabled(dlg) && dialog.SaveFlag() == 1; });
        const auto rows = ReadRows(dlg);
        for (size_t row = 0; row < rows.size(); ++row)
            if (rows[row].name == L"家族") ClickRow(dlg, static_cast<int>(row));
        if (!WaitFor([&] { return BoxText(dlg, IDC_REGIST_NAME) == L"家族"; })) return;
        if (!WaitForCopy(dlg, 8)) return;
        SetBoxText(dlg, IDC_REGIST_NAME, L"家族2");
        DialogDriver::Click(dlg, IDOK);
        DialogDriver::WaitUntilGone(dlg, 10000);
    });
    const auto stored = Stored();
    ASSERT_NE(stored, nullptr);
    std::vector<std::wstring> names;
    for (const auto& item : stored->m_items) {
        if (item->m_strFormName != L"login") continue;
        names.push_back(item->m_strName);
        EXPECT_EQ(SendingMarks(*item), (std::vector<int>{0, 1})) << "go, back";
    }
    EXPECT_EQ(names, (std::vector<std::wstring>{L"ログイン", L"家族2"}));
}

TEST_F(RegistDlgStoredTest, ReregisterReplacesTheEntryOfTheChangedFormAndKeepsTheOthers) {
    // The login entry stored when its user field was 10 long; the search
    // form's entry still stands for it, or has changed too: re-registering
    // the login form concerns neither way the search form's entry.
    for (const bool searchChanged : {false, true}) {
        SCOPED_TRACE(searchChanged ? "search form changed too" : "search form as stored");
        Forget();
        StoreLogin(L"stored.user", L"stored query", [](CDataWebItem& login) {
            for (auto& ctrl : login.m_ctrls)
                if (ctrl->m_strName == L"user") ctrl->TextValue()->m_nDataLen = 10;
        });
        if (searchChanged) {
            auto page = Stored();
            ASSERT_NE(page, nullptr);
            CDataWebItem* search = nullptr;
            for (auto& item : page->m_items)
                if (item->m_strFormName == L"search") search = item.get();
            ASSERT_NE(search, nullptr);
            for (auto& ctrl : search->m_ctrls)
                if (ctrl->m_strName == L"q") {
                    ctrl->TextValue()->m_nDataLen = 10;
                    ctrl->m_nChanged = 1;
                }
            CExpData store;
            ASSERT_EQ(store.SetWebPageData(page.get(), search), 0);
        }
        CRegistDlg dialog(Page(), 0, CRegistDlg::STATE_REREGIST);
        std::vector<ListRow> rows;
        const INT_PTR result = Run(dialog, [&](DialogDriver& driver) {
            const HWND dlg = driver.Dialog();
            rows = ReadRows(dlg);
            if (!WaitForCopy(dlg, 8)) return;
            SetBoxText(dlg, IDC_REGIST_NAME, L"新しいログイン");
            DialogDriver::Click(dlg, IDOK);
            DialogDriver::WaitUntilGone(dlg, 10000);
        });
        EXPECT_EQ(result, IDOK);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].name, L"アイテム1(新規登録)"); // the changed form's item is new
        EXPECT_EQ(rows[1].name, L"検索");
        const auto stored = Stored();
        ASSERT_NE(stored, nullptr);
        std::vector<std::wstring> names;
        for (const auto& item : stored->m_items)
            names.push_back(item->m_strName);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::wstring>{L"新しいログイン", L"検索"}));
        const CDataWebItem* search = ItemOf(*stored, L"search");
        ASSERT_NE(search, nullptr);
        EXPECT_EQ(FindStored(*search, D_WEB_CTRL_TEXT, L"q")->TextValue()->m_strValue,
                  L"stored query");
    }
}

TEST_F(RegistDlgTest, LongUrlShowsAsThreeLinesOf55Characters) {
    std::wstring url = L"http://example.test/";
    while (url.size() < 200)
        url += L"abcdefghij";
    url.resize(200);
    auto page = torva::browser::HtmlDocument::FromMarkup(
        url, L"<html><head><title>t</title></head><body><form><input name=a></form></body></html>");
    CRegistDlg dialog(page.get(), 0, CRegistDlg::STATE_NEW);
    std::wstring shown;
    Run(dialog, [&](DialogDriver& driver) {
        shown = BoxText(driver.Dialog(), IDC_REGIST_URL);
        DialogDriver::Click(driver.Dialog(), IDCANCEL);
    });
    page->Close();
    EXPECT_EQ(shown,
              url.substr(0, 55) + L"\n" + url.substr(55, 55) + L"\n" + url.substr(110, 55) + L"\n");
}

TEST_F(RegistDlgStoredTest, StoredValuesAndThePasswordAppearInTheCopyButNeverInItsFile) {
    StoreLogin(L"stored.user", L"stored query");
    OptionKeyBackup options;
    ASSERT_TRUE(options.Saved());
    for (const int hidePwd : {0, 1}) {
        SCOPED_TRACE(hidePwd);
        CDataOption record;
        record.m_nHidePwd = hidePwd;
        options.Write(record);
        CRegistDlg dialog(Page(), 0, CRegistDlg::STATE_NEW);
        std::vector<std::wstring> shown;
        std::string file;
        Run(dialog, [&](DialogDriver& driver) {
            const HWND dlg = driver.Dialog();
            if (!WaitForCopy(dlg, 8)) return;
            for (HWND edit : CopyControls(dlg, L"Edit"))
                shown.push_back(DialogDriver::Text(edit));
            file = FileBytes(dialog.TempPath());
            DialogDriver::Click(dlg, IDCANCEL);
        });
        // Shown in a password box or as plain text, whichever the option
        // says: the stored password either way, put in after loading.
        EXPECT_EQ(shown, (std::vector<std::wstring>{L"stored.user", kStoredPassword, L""}));
        EXPECT_NE(file.find("stored.user"), std::string::npos) << "the copy's file was read";
        EXPECT_EQ(file.find(Utf8(L"pw-秘密")), std::string::npos) << "the password is in the file";
    }
}
