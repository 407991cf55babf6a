// The dictionary registry: use counts, the default and CSS dictionaries, the
// words of a DOCTYPE declaration and its external identifier, and every road
// from a declaration to a dictionary, remote DTDs fetched from a local HTTP
// server included.
#include "markup/parser/dictionary_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "http_test_server.h"
#include "markup/url_mapper.h"
#include "platform/messages.h"
#include "platform/web_access.h"
#include "sample_dictionary.h"
#include "temp_dir.h"
#include "token_fixtures.h"

namespace markup {
namespace {

using markup_test::FreshRegistry;

// Copies exactly Length() bytes for comparison with std::string expectations.
std::string Str(const String& s) {
    return std::string(s.Text(), s.Length());
}

// The DTD compiler as the tests see it: each compile is noted, and the
// dictionary it answers carries the DTD text as its one entity.
struct CompileLog {
    // Static members so the plain function pointers handed to SetDtdCompiler can record into them;
    // inline lets them be defined in the struct.
    static inline std::vector<std::string> paths;
    static inline std::vector<std::string> texts;
    static std::unique_ptr<Dictionary> FromFile(const String& path) {
        paths.push_back(Str(path));
        auto d = std::make_unique<Dictionary>();
        // The compiled dictionary's single entity "&dtd;" holds the file's text, so a test can
        // check which content was compiled.
        d->Entities().Add("&dtd;", markup_test::ReadAll(Str(path)).c_str());
        return d;
    }
    static std::unique_ptr<Dictionary> FromText(const String& text) {
        texts.push_back(Str(text));
        // Compiling from text is only recorded, and always yields no dictionary.
        return nullptr;
    }
};

class RegistryTest : public testing::Test {
  protected:
    // The logs are static and so persist across tests, so each test starts by clearing them.
    RegistryTest() {
        CompileLog::paths.clear();
        CompileLog::texts.clear();
    }
    // The registry's folder with a trailing slash, so file names can be appended directly.
    std::string Folder() const { return registry_.folder.Path() + "/"; }

    FreshRegistry registry_;
};

TEST_F(RegistryTest, ANameSurvivesOneReleaseAndGoesAtTheSecond) {
    Dictionary* made = registry_->CreateDictionary("doc");
    EXPECT_EQ(registry_->UseCount("doc"), 1);
    // A second create of a registered name returns the same dictionary and adds one use.
    EXPECT_EQ(registry_->CreateDictionary("doc"), made);  // the registered one, one use more
    EXPECT_EQ(registry_->UseCount("doc"), 2);
    registry_->Release("doc");
    registry_->Release("doc");
    EXPECT_EQ(registry_->UseCount("doc"), 0);
    // A use count of 0 still leaves the dictionary registered.
    EXPECT_EQ(registry_->Find("doc"), made);
    registry_->Release("Doc");  // names compare with case: nothing happens
    // Release by pointer removes the dictionary from the registry outright.
    registry_->Release(made);
    EXPECT_EQ(registry_->Find("doc"), nullptr);
    // UseCount reports -1 for a name that is not registered.
    EXPECT_EQ(registry_->UseCount("doc"), -1);
    registry_->Release("doc");  // no longer registered: ignored
}

TEST_F(RegistryTest, CreatedDictionariesAreOpenCaseSensitiveAndSvgHasTheXmlEntities) {
    // The three spellings each get the five XML entities, so "svg" is recognised without case,
    // while the Name keeps the spelling as given.
    for (const char* name : {"svg", "SVG", "Svg"}) {
        Dictionary* d = registry_->CreateDictionary(name);
        EXPECT_TRUE(d->IsOpen());
        EXPECT_TRUE(d->CaseSensitive());
        EXPECT_EQ(Str(d->Name()), name);
        String text;
        ASSERT_TRUE(d->FindEntityText("&apos;", text)) << name;
        EXPECT_EQ(Str(text), "'");
        EXPECT_EQ(d->Entities().Count(), 5u);
    }
    // Another name such as "html" gets no entities.
    EXPECT_EQ(registry_->CreateDictionary("html")->Entities().Count(), 0u);
}

TEST_F(RegistryTest, TheDefaultDictionaryIsHtmlDicInTheFolder) {
    auto sample = markup_test::BuildSampleDictionary();
    // The sample dictionary is saved as html.dic in the registry folder so that GetDefault loads
    // it.
    ASSERT_EQ(sample->Save((Folder() + "html.dic").c_str()), kErr_None);
    EXPECT_EQ(Str(registry_->DefaultPath()), Folder() + "html.dic");
    Dictionary* fallback = registry_->GetDefault();
    EXPECT_EQ(Str(fallback->Name()), "Default");
    EXPECT_FALSE(fallback->CaseSensitive());
    std::uint32_t id = 0;
    EXPECT_EQ(fallback->ElementIdByName("BODY", id), kDict_Ok);
    // Each GetDefault call returns the same dictionary and takes a use, hence the count of 2 after
    // two calls.
    EXPECT_EQ(registry_->GetDefault(), fallback);
    EXPECT_EQ(registry_->UseCount("Default"), 2);
    // A new dictionary takes the default's elements allowed anywhere,
    // without taking a use of it.
    Dictionary* made = registry_->CreateDictionary("doc");
    // Elements of the kAnywhere group are copied into the new dictionary while the default's use
    // count stays at 2.
    EXPECT_TRUE(made->GroupContains(markup_test::kBold, ElementGroup::kAnywhere));
    EXPECT_EQ(registry_->UseCount("Default"), 2);
}

TEST(RegistryWithoutInitTest, TheDefaultPathIsHtmlDic) {
    // The singleton is released before and after so this test gets a registry that was never
    // initialised and leaves none behind.
    markup::Singleton<DictionaryRegistry>::Release();
    DictionaryRegistry& registry = DictionaryRegistry::Instance();
    // The default path stays empty until GetDefault sets it to the bare "html.dic".
    EXPECT_TRUE(registry.DefaultPath().IsEmpty());
    Dictionary* fallback = registry.GetDefault();
    EXPECT_EQ(Str(registry.DefaultPath()), "html.dic");
    EXPECT_EQ(Str(fallback->FileName()), "html.dic");
    // The CSS dictionary is also named after its bare file name.
    EXPECT_EQ(Str(registry.CSS()->Name()), "css.dic");
    markup::Singleton<DictionaryRegistry>::Release();
}

TEST_F(RegistryTest, InitAgainLoadsTheCssDictionaryInPlace) {
    CSSDictionary* css = registry_->CSS();
    EXPECT_EQ(css->Properties().EntryCount(), 0u);  // the test folder has no CSS.dic
    registry_->Init(SVGFILTER_DICTIONARY_DIR);
    // Init keeps the same CSS object and reloads its contents, so pointers taken earlier remain
    // usable.
    EXPECT_EQ(registry_->CSS(), css);
    EXPECT_EQ(css->Properties().EntryCount(), 119u);
    registry_->Init(Folder().c_str());
    EXPECT_EQ(registry_->CSS(), css);
    // Reloading from a folder without CSS.dic empties the properties instead of keeping those read
    // before.
    EXPECT_EQ(css->Properties().EntryCount(), 0u);  // nothing stale from the other folder
}

// A CSS dictionary cut short keeps what was read before the cut, and tells
// it; the folder's file, once whole, is read again rather than kept so.
TEST_F(RegistryTest, ACssDictionaryCutShortIsReadAgainOnceWhole) {
    // Messages are recorded while the sink is in scope, so the partial read can be counted.
    platform::RecordingMessageSink messages;
    platform::ScopedMessageSink sink(&messages);
    const std::string whole = markup_test::ReadAll(SVGFILTER_DICTIONARY_DIR "CSS.dic");
    // Only the first half of the real CSS.dic is written, so the load stops partway.
    registry_.folder.Write("CSS.dic", whole.substr(0, whole.size() / 2));
    registry_->Init(Folder().c_str());
    CSSDictionary* css = registry_->CSS();
    EXPECT_NE(css->LoadStatus(), kErr_None);
    EXPECT_GT(css->Properties().EntryCount(), 0u);
    // The partial load reports a non-zero status and exactly one message, while keeping the
    // entries read before the cut.
    EXPECT_EQ(messages.entries.size(), 1u);
    registry_.folder.Write("CSS.dic", whole);
    registry_->Init(Folder().c_str());
    // A second Init reads the now whole file again instead of keeping the partial contents.
    EXPECT_EQ(css->LoadStatus(), kErr_None);
    EXPECT_EQ(css->Properties().EntryCount(), 119u);
}

TEST_F(RegistryTest, ForgettingDropsWhatDocumentsTaughtAndKeepsTheDefaultAndCss) {
    registry_->Init(SVGFILTER_DICTIONARY_DIR);
    CSSDictionary* css = registry_->CSS();
    Dictionary* fallback = registry_->GetDefault();
    // An element the open dictionary learned from a document.
    Dictionary* open = registry_->CreateDictionary("svg");
    // An element added straight to the open "svg" dictionary, as a parsed document would teach it.
    auto element = std::make_unique<ElementDef>();
    element->SetId(open->CreateEditor().NewElementId());
    element->SetName("learned");
    open->Elements().Insert(std::move(element));
    std::uint32_t id = 0;
    ASSERT_EQ(open->ElementIdByName("learned", id), kDict_Ok);
    registry_->CreateDictionary("doc");
    registry_->CreateDictionary("doc");  // a second use: forgotten all the same

    // Every registered dictionary other than the default and CSS is dropped, whatever its use
    // count.
    registry_->ForgetDictionaries();
    EXPECT_EQ(registry_->Find("svg"), nullptr);
    EXPECT_EQ(registry_->Find("doc"), nullptr);
    EXPECT_EQ(registry_->Find("Default"), fallback);
    EXPECT_EQ(registry_->CSS(), css);
    // The CSS dictionary keeps its loaded properties across the forget.
    EXPECT_EQ(css->Properties().EntryCount(), 119u);
    // A document parsed next starts from a dictionary that learned nothing.
    EXPECT_NE(registry_->CreateDictionary("svg")->ElementIdByName("learned", id), kDict_Ok);
}

struct SplitCase {
    std::string text;
    bool splits;
    std::vector<std::string> words;
};

class SplitDoctypeTest : public testing::TestWithParam<SplitCase> {};

// Checks both the return value and the words, so a failed split must also leave no words.
TEST_P(SplitDoctypeTest, GivesItsWords) {
    std::vector<String> words;
    EXPECT_EQ(DictionaryRegistry::SplitDoctype(GetParam().text.c_str(), words), GetParam().splits);
    std::vector<std::string> got;
    for (const String& w : words) got.push_back(Str(w));
    EXPECT_EQ(got, GetParam().words);
}

// The quoted identifiers are single words with their quotes removed, even when they contain
// spaces; an unclosed quote makes the split fail.
INSTANTIATE_TEST_SUITE_P(
    Rows, SplitDoctypeTest,
    testing::Values(
        SplitCase{"<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.0//EN\" \"a b.dtd\">", true,
                  {"<!DOCTYPE", "svg", "PUBLIC", "-//W3C//DTD SVG 1.0//EN", "a b.dtd"}},
        SplitCase{"<!DOCTYPE svg SYSTEM 'x.dtd'>", true, {"<!DOCTYPE", "svg", "SYSTEM", "x.dtd"}},
        SplitCase{"<!DOCTYPE  html\t\r\n>", true, {"<!DOCTYPE", "html"}},
        // The first "[" and the character after it are blanks.
        SplitCase{"<!DOCTYPE svg [x<!ENTITY a \"b\">", true, {"<!DOCTYPE", "svg", "<!ENTITY", "a", "b"}},
        SplitCase{"<!DOCTYPE svg PUBLIC \"unclosed>", false, {}},
        SplitCase{"<!DOCTYPE svg SYSTEM \"\">", true, {"<!DOCTYPE", "svg", "SYSTEM", ""}},
        SplitCase{"", true, {}}, SplitCase{"[", true, {}}));

struct ExternalIdCase {
    std::vector<std::string> words;
    int result;
    std::string publicId;
    std::string systemId;
};

class ParseExternalIdTest : public testing::TestWithParam<ExternalIdCase> {};

// The result is 4 for SYSTEM and 5 for PUBLIC whether or not the identifiers follow, and -1 when
// the third word is not one of those keywords exactly; "system" in lower case counts as missing.
TEST_P(ParseExternalIdTest, GivesItsIdentifiers) {
    std::vector<String> words;
    for (const std::string& w : GetParam().words) words.push_back(w.c_str());
    String publicId;
    String systemId;
    EXPECT_EQ(DictionaryRegistry::ParseExternalId(publicId, systemId, words), GetParam().result);
    EXPECT_EQ(Str(publicId), GetParam().publicId);
    EXPECT_EQ(Str(systemId), GetParam().systemId);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ParseExternalIdTest,
    testing::Values(ExternalIdCase{{"<!DOCTYPE", "svg", "SYSTEM", "s.dtd"}, 4, "", "s.dtd"},
                    ExternalIdCase{{"<!DOCTYPE", "svg", "SYSTEM"}, 4, "", ""},
                    ExternalIdCase{{"<!DOCTYPE", "svg", "PUBLIC", "p", "s"}, 5, "p", "s"},
                    ExternalIdCase{{"<!DOCTYPE", "svg", "PUBLIC", "p"}, 5, "p", ""},
                    ExternalIdCase{{"<!DOCTYPE", "svg", "system", "s"}, -1, "", ""},
                    ExternalIdCase{{"<!DOCTYPE", "svg"}, -1, "", ""}));

TEST(DoctypeKindTest, SvgInAnyCaseIsTheShortcutAndXmlSetsTheKind) {
    struct Row {
        const char* name;
        int answer;
        std::uint32_t kind;
    };
    // Any case of "svg" answers 0 and sets the SVG kind; only "XML" in upper case sets the XML
    // kind; other names answer 1 and leave the preset kind of 2 unchanged.
    for (const Row& row : {Row{"SVG", 0, kDocumentSvg}, Row{"svg", 0, kDocumentSvg}, Row{"sVg", 0, kDocumentSvg},
                           Row{"XML", 1, kDocumentXml}, Row{"xml", 1, 2}, Row{"html", 1, 2}}) {
        std::uint32_t kind = 2;
        EXPECT_EQ(DictionaryRegistry::DoctypeKind(row.name, kind), row.answer) << row.name;
        EXPECT_EQ(kind, row.kind) << row.name;
    }
}

TEST_F(RegistryTest, ARegisteredDocumentTypeIsUsedAgain) {
    Dictionary* held = registry_->CreateDictionary("book");
    std::uint32_t kind = 2;
    // An already registered document type is returned as is, with one more use and no file read.
    EXPECT_EQ(registry_->LoadForDoctype("<!DOCTYPE book SYSTEM \"book.dtd\">", "", kind), held);
    EXPECT_EQ(registry_->UseCount("book"), 2);
    // A declaration without a usable external identifier gives nothing.
    EXPECT_EQ(registry_->LoadForDoctype("<!DOCTYPE book>", "", kind), nullptr);
    EXPECT_EQ(registry_->LoadForDoctype("<!DOCTYPE book PUBLIC \"p\">", "", kind), nullptr);
    EXPECT_EQ(registry_->LoadForDoctype("<!DOCTYPE book SYSTEM \"x>", "", kind), nullptr);
    EXPECT_EQ(registry_->UseCount("book"), 2);
}

TEST_F(RegistryTest, ADicFileNamedAfterTheDocumentTypeIsLoadedFromTheFolder) {
    auto sample = markup_test::BuildSampleDictionary();
    ASSERT_EQ(sample->Save((Folder() + "book.dic").c_str()), kErr_None);
    std::uint32_t kind = 2;
    // With no dictionary registered as "book", the book.dic file in the folder is loaded instead.
    Dictionary* book = registry_->LoadForDoctype("<!DOCTYPE book SYSTEM \"book.dtd\">", "", kind);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(Str(book->FileName()), Folder() + "book.dic");
    // A dictionary loaded from a file is closed, unlike the open ones CreateDictionary makes.
    EXPECT_FALSE(book->IsOpen());
    EXPECT_EQ(registry_->UseCount("book"), 2);
}

TEST_F(RegistryTest, ADocumentTypeNameCannotReachOutsideTheFolder) {
    markup_test::TempDir outer;
    std::filesystem::create_directories(outer.Path() + "/dictionaries");
    registry_->Init((outer.Path() + "/dictionaries/").c_str());
    auto sample = markup_test::BuildSampleDictionary();
    ASSERT_EQ(sample->Save((outer.Path() + "/escape.dic").c_str()), kErr_None);
    std::uint32_t kind = 2;
    // The name "../escape" would reach a dictionary file saved just outside the registry folder.
    Dictionary* outside = registry_->LoadForDoctype("<!DOCTYPE ../escape SYSTEM \"e.dtd\">", "", kind);
    ASSERT_NE(outside, nullptr);
    EXPECT_TRUE(outside->IsOpen());
    // The result is an open dictionary with no file name, so the file outside the folder was not
    // loaded.
    EXPECT_TRUE(outside->FileName().IsEmpty());
}

TEST_F(RegistryTest, AnSvgDocumentTypeIsNeverFetched) {
    registry_->SetDtdCompiler(&CompileLog::FromFile, &CompileLog::FromText);
    markup_test::TempDir documents;
    documents.Write("svg.dtd", "<!ELEMENT svg ANY>");
    // Both spellings take the SVG path even though a DTD file exists beside the document.
    for (const char* doctype : {"<!DOCTYPE svg SYSTEM \"svg.dtd\">", "<!DOCTYPE Svg SYSTEM \"svg.dtd\">"}) {
        std::uint32_t kind = 2;
        Dictionary* d = registry_->LoadForDoctype(doctype, (documents.Path() + "/doc.svg").c_str(), kind);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(kind, kDocumentSvg);
        EXPECT_TRUE(d->IsOpen());
        EXPECT_TRUE(d->CaseSensitive());
        EXPECT_EQ(d->Entities().Count(), 5u);
    }
    // The compiler was never called, so the SVG DTD was not read.
    EXPECT_TRUE(CompileLog::paths.empty());
}

TEST_F(RegistryTest, ALocalSystemIdIsReadBesideTheDocument) {
    markup_test::TempDir documents;
    std::filesystem::create_directories(documents.Path() + "/dtd");
    documents.Write("dtd/book.dtd", "<!ELEMENT book ANY>");
    const String base = (documents.Path() + "/doc.xml").c_str();
    std::uint32_t kind = 2;
    // Without a compiler the document type gets an empty open dictionary.
    Dictionary* open = registry_->LoadForDoctype("<!DOCTYPE XML SYSTEM \"dtd/book.dtd\">", base, kind);
    EXPECT_EQ(kind, kDocumentXml);
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->IsOpen());
    // Two releases of the open dictionary remove it, so the later "book" load is not served from
    // the registry.
    registry_->Release(open);
    registry_->Release(open);

    registry_->SetDtdCompiler(&CompileLog::FromFile, &CompileLog::FromText);
    Dictionary* compiled =
        registry_->LoadForDoctype("<!DOCTYPE book PUBLIC \"-//Books//EN\" \"dtd/book.dtd\">", base, kind);
    ASSERT_NE(compiled, nullptr);
    ASSERT_EQ(CompileLog::paths.size(), 1u);
    // The system id is resolved against the document's folder, not the registry folder.
    EXPECT_EQ(CompileLog::paths[0], documents.Path() + "/dtd/book.dtd");
    EXPECT_EQ(Str(compiled->Name()), "-//Books//EN");  // named with the public id
    // The compiled dictionary is named after the public id but registered under the document type
    // name.
    EXPECT_EQ(registry_->Find("book"), compiled);        // registered under the document type
    EXPECT_EQ(registry_->UseCount("book"), 1);
    // A system id naming no file compiles nothing.
    EXPECT_TRUE(registry_->LoadForDoctype("<!DOCTYPE other SYSTEM \"dtd/none.dtd\">", base, kind)->IsOpen());
    EXPECT_EQ(CompileLog::paths.size(), 1u);
}

// Points the mapper's cache at a temporary folder and installs the recording compiler before each
// test.
class RemoteDtdTest : public RegistryTest {
  protected:
    RemoteDtdTest() : mapper_(URLMapper::Instance()) {
        mapper_.RemoveAllServers();
        mapper_.SetRootFolder((cache_.Path() + "/").c_str());
        platform::WebAccessLibrary::SetLibraryPath("");
        registry_->SetDtdCompiler(&CompileLog::FromFile, &CompileLog::FromText);
    }
    // Servers are removed on exit because the mapper instance outlives the test.
    ~RemoteDtdTest() override { mapper_.RemoveAllServers(); }

    markup_test::TempDir cache_;
    URLMapper& mapper_;
};

TEST_F(RemoteDtdTest, ARemoteSystemIdIsFetchedOnceAndCompiled) {
    if (!platform::WebAccessLibrary::Get().Available()) GTEST_SKIP() << "no web-access library in this build";
    markup_test::HttpTestServer server({{"/dtd/book.dtd", {200, "<!ELEMENT book (#PCDATA)>"}}}, 4,
                                       std::chrono::seconds(20));
    ASSERT_NE(server.Port(), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/dtd/book.dtd";
    const std::string doctype = "<!DOCTYPE book PUBLIC \"-//Books//EN\" \"" + url + "\">";
    std::uint32_t kind = 2;
    // The document path is not used for a remote system id; the URL is fetched into the mapped
    // cache file.
    Dictionary* book = registry_->LoadForDoctype(doctype.c_str(), "/srv/doc.xml", kind);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(server.Requests(), 1);
    ASSERT_EQ(CompileLog::paths.size(), 1u);
    // The compiler is given the cached file under the "127001" host folder, not the URL.
    EXPECT_EQ(CompileLog::paths[0], cache_.Path() + "/127001/dtd/book.dtd");
    String text;
    ASSERT_TRUE(book->FindEntityText("&dtd;", text));
    EXPECT_EQ(Str(text), "<!ELEMENT book (#PCDATA)>");
    // The fetched file serves the next document type of that DTD.
    std::unique_ptr<Dictionary> again = registry_->OpenDtdByURL(url.c_str(), "");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(RemoteDtdTest, AMissingRemoteDtdFailsCleanly) {
    if (!platform::WebAccessLibrary::Get().Available()) GTEST_SKIP() << "no web-access library in this build";
    markup_test::HttpTestServer server({}, 4, std::chrono::seconds(20));
    ASSERT_NE(server.Port(), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/none.dtd";
    std::uint32_t kind = 2;
    Dictionary* d = registry_->LoadForDoctype(("<!DOCTYPE book SYSTEM \"" + url + "\">").c_str(), "", kind);
    // A not-found DTD still yields a dictionary, but an open one.
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->IsOpen());  // the document type gets an empty open dictionary
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_TRUE(CompileLog::paths.empty());
    // Nothing was stored for the failed fetch, so no cache file exists.
    EXPECT_FALSE(FileExists((cache_.Path() + "/127001/none.dtd").c_str()));
    // Nothing is fetched at all without a compiler to hand the DTD to.
    registry_->SetDtdCompiler(nullptr, nullptr);
    EXPECT_EQ(registry_->OpenDtdByURL(url.c_str(), ""), nullptr);
    EXPECT_EQ(server.Requests(), 1);
}

}  // namespace
}  // namespace markup
