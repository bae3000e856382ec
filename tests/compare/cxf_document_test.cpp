// The two readers of a CxF3 document: where the plain XML reader reads a file it gives what Qt's
// reader gives, namespaces, references and line numbers included; everything outside its part
// of XML is left to Qt.
#include "cxf_document.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "case_names.h"
#include "../common/pinned_threads.h"
#include "colour_library.h"

namespace {

struct DocumentCase {
    // NamedBy takes this as the test's name, which GoogleTest wants unique within the table and
    // free of spaces and punctuation.
    const char* label;
    std::string bytes;
    bool plain;  // the plain reader reads it; else it leaves it to Qt
};

// Covers three spellings of a number: a plain integer, a signed decimal and an exponent, where 3e1
// is 30. It cites the setup "s", so a document that uses it alone leaves that reference without a
// target.
const std::string kLab = "<cc:ColorCIELab ColorSpecification=\"s\"><cc:L>1</cc:L><cc:A>-2.5</cc:A><cc:B>3e1</cc:B></cc:ColorCIELab>";
// The illuminant has spaces around it, so trimming is part of what the two readers must agree on.
// The closing tags matter too: some cases cut or wrap this text as a whole element.
const std::string kSetup = "<cc:ColorSpecification Id=\"s\"><cc:TristimulusSpec><cc:Illuminant> D50 </cc:Illuminant>"
                           "<cc:Observer>2_Degree</cc:Observer></cc:TristimulusSpec><cc:MeasurementSpec>"
                           "<cc:WavelengthRange StartWL=\"400\" Increment=\"10\"/></cc:MeasurementSpec></cc:ColorSpecification>";

// A document of one Object with the given attributes and content, and the setup "s".
std::string Document(const std::string& objectAttributes, const std::string& content, const std::string& head = "")
{
    // The setup follows the Object that cites it, so a reader meets the reference "s" before it
    // knows the setup. Attributes and content go in verbatim, which lets a case pass broken
    // markup.
    return head + "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">\n<cc:Object " + objectAttributes + ">" + content +
           "</cc:Object>\n" + kSetup + "</cc:CxF>\n";
}

// Built during static initialisation, which runs from top to bottom within a source file: kLab and
// kSetup must stay above this, and this above the table that copies it.
const std::string kPlain = Document("Name=\"Ivory\"", kLab);

// Rows up to the blank line are read by the plain reader; the rest must be left to Qt. The latter
// mix well-formed XML, such as Doctype and Cdata, with broken XML, such as Unbalanced. In
// InvalidUtf8 the byte C3 needs a continuation byte but 28 follows; in Overlong, C0 AF spells a
// slash in two bytes. Truncated keeps 120 bytes: 61 for the root's line, 24 for the Object's start
// tag and 35 of kLab, which ends just after "ColorSpecification=". In the later cut, the 6 is the
// length of "<cc:L>".
const DocumentCase kCases[] = {
    {"PrefixAndDeclaration", "<?xml version=\"1.0\" encoding=\"utf-8\" standalone='yes'?>\n" + kPlain, true},
    {"ByteOrderMark", "\xEF\xBB\xBF" + kPlain, true},
    {"DefaultNamespace",
     "<CxF xmlns=\"http://colorexchangeformat.com/CxF3-core\"><Object Id='7'><ColorCIELab><L>1</L><A>2</A><B>3</B>"
     "</ColorCIELab></Object></CxF>",
     true},
    {"PrefixDeclaredDeeperAndRedeclared",
     "<r xmlns=\"urn:other\"><Object Name=\"other\"/><x:Object xmlns:x=\"http://colorexchangeformat.com/CxF3-core\" Name='in'>"
     "<x:ColorCIELab><x:L>1</x:L><x:A>2</x:A><x:B>3</x:B><L xmlns='http://colorexchangeformat.com/CxF3-core'>9</L></x:ColorCIELab>"
     "<g xmlns:x=\"urn:other\"><x:ColorCIELab><x:L>5</x:L></x:ColorCIELab></g></x:Object><Object Name='after'/></r>",
     true},
    {"DefaultNamespaceTakenBack",
     "<CxF xmlns=\"http://colorexchangeformat.com/CxF3-core\"><g xmlns=\"\"><Object Name=\"none\"/></g><Object Name=\"one\"/></CxF>",
     true},
    {"ReferencesInNamesAndValues",
     Document("Name=\"a &amp; b &lt;c&gt; &quot;d&apos; &#233;&#x20AC; \xC3\xA9\xF0\x9F\x8E\xA8\" Id='x'",
              "<cc:ColorCIELab ColorSpecification=\"&#115;\"><cc:L>&#49;</cc:L><cc:A>2</cc:A><cc:B>3</cc:B></cc:ColorCIELab>"),
     true},
    {"IdWhereNameIsEmpty", Document("Name='' Id=\"7 &amp; 8\"", kLab), true},
    {"PrefixedNameIsNotTheName", Document("xmlns:x=\"urn:x\" x:Name=\"a\" Id=\"b\"", kLab), true},
    {"CommentsAndInstructionsBetween",
     "<!-- made - by hand -->\n<?app data?>" +
         Document("Name=\"Ivory\"", "<!-- a > b --><cc:ColorCIELab ColorSpecification=\"s\"><cc:L>1<!--x-->2</cc:L><?p ?><cc:A>2</cc:A>"
                                    "<cc:B>3</cc:B></cc:ColorCIELab>") +
         "<!-- end -->\n",
     true},
    {"SpectrumLineAfterAttributesOverLines",
     Document("\n Name=\"Ivory\"\n", kLab + "\n<cc:ReflectanceSpectrum\n ColorSpecification=\"s\"\n>0.1 0.2\n\t0.3 </cc:ReflectanceSpectrum>"
                                   "<cc:ReflectanceSpectrum StartWL='380'>0.5</cc:ReflectanceSpectrum>"),
     true},
    {"OtherNamespacesAndPrefixedAttributes",
     "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
     "xsi:schemaLocation=\"a b\" xml:lang=\"en\"><cc:Object Name=\"a\"><ink:Data xmlns:ink=\"urn:ink\"><cc:Object Name=\"b\"/>"
     "</ink:Data>" + kLab + "</cc:Object></cc:CxF>",
     true},
    {"CarriageReturnsBeforeNewlines",
     "<?xml version=\"1.0\"?>\r\n<!-- a\r\n -->\r\n<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">\r\n"
     "<cc:Object\r\n Name=\"Ivory\">\r\n" + kLab + "\r\n<cc:ReflectanceSpectrum ColorSpecification=\"s\">0.1\r\n0.2 &#48;.3\r\n</cc:ReflectanceSpectrum>"
     "</cc:Object>\r\n<cc:ColorSpecification Id=\"s\"><cc:Illuminant>D\r\n50</cc:Illuminant><cc:Observer>\r\n2\r\n</cc:Observer>"
     "</cc:ColorSpecification><?p a\r\nb?>\r\n</cc:CxF>\r\n",
     true},
    {"TextsWithSpecialCharacters", Document("Name=\"a>b\"", kLab + "<cc:Note>1 > 0 ] ]> &#x5D;]&gt;</cc:Note>"), true},

    {"Doctype", "<!DOCTYPE cc:CxF>\n" + kPlain, false},
    {"Cdata", Document("Name=\"Ivory\"", "<cc:Note><![CDATA[x]]></cc:Note>" + kLab), false},
    {"OtherEncoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + kPlain, false},
    {"OtherVersion", "<?xml version=\"1.1\"?>\n" + kPlain, false},
    {"DeclarationNotAtTheStart", "\n<?xml version=\"1.0\"?>\n" + kPlain, false},
    {"UnknownEntity", Document("Name=\"&nbsp;\"", kLab), false},
    {"ReferenceToAControl", Document("Name=\"&#1;\"", kLab), false},
    {"InvalidUtf8", Document("Name=\"\xC3\x28\"", kLab), false},
    {"Overlong", Document("Name=\"\xC0\xAF\"", kLab), false},
    {"ControlCharacter", Document("Name=\"a\x01\"", kLab), false},
    {"LoneCarriageReturn", "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">\r</cc:CxF>", false},
    {"CarriageReturnInAValue", Document("Name=\"a\r\nb\"", kLab), false},
    {"TabInAValue", Document("Name=\"a\tb\"", kLab), false},
    {"LessThanInAValue", Document("Name=\"a<b\"", kLab), false},
    {"AttributesRunTogether", Document("Name=\"a\"Id=\"b\"", kLab), false},
    {"DuplicateAttribute", Document("Name=\"a\" Name=\"b\"", kLab), false},
    {"SameNameInOneNamespace",
     Document("xmlns:p=\"urn:p\" xmlns:q=\"urn:p\" p:x=\"1\" q:x=\"2\"", kLab), false},
    {"UndeclaredPrefix", Document("Name=\"a\"", "<zz:Note/>" + kLab), false},
    {"Unbalanced", Document("Name=\"a\"", "<cc:Note>" + kLab), false},
    {"EndTagOfAnotherName", Document("Name=\"a\"", "<cc:Note></cc:Notes>" + kLab), false},
    {"TwoRoots", kPlain + "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\"/>", false},
    {"TextAfterTheRoot", kPlain + "x", false},
    {"DoubleHyphenInAComment", "<!-- a -- b -->" + kPlain, false},
    {"CdataEndInText", Document("Name=\"a\"", "<cc:Note>]]></cc:Note>" + kLab), false},
    {"Truncated", kPlain.substr(0, 120), false},
    // Cut after the start tag of a value, in an Object written as the one before it.
    {"TruncatedBeforeALaterValue",
     "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">\n<cc:Object Name=\"a\">" + kLab + "</cc:Object>\n<cc:Object Name=\"b\">" +
         kLab.substr(0, kLab.find("<cc:L>") + 6),
     false},
    {"NoElement", "<!-- nothing -->", false},
    {"NotANumber", Document("Name=\"Ivory\"", "<cc:ColorCIELab><cc:L>1,5</cc:L><cc:A>2</cc:A><cc:B>3</cc:B></cc:ColorCIELab>"), false},
    {"ElementInANumber", Document("Name=\"Ivory\"", "<cc:ColorCIELab><cc:L>1<b/></cc:L><cc:A>2</cc:A><cc:B>3</cc:B></cc:ColorCIELab>"), false},
    {"UnicodeSpaceAroundAnIlluminant",
     "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\"><cc:ColorSpecification Id=\"s\"><cc:Illuminant>D50\xC2\xA0"
     "</cc:Illuminant></cc:ColorSpecification></cc:CxF>",
     false},
};

// The plain reader gives Qt's document, or none where it leaves the case to Qt; on one thread,
// and on two and three, where other readers take pieces of the file from its end.
void ExpectQtsDocumentOrNone(const DocumentCase& c)
{
    // In a buffer that ends with the bytes, so that the sanitizers see any reading past them.
    const auto exact = std::make_unique_for_overwrite<char[]>(c.bytes.size());
    // copy adds no terminating NUL, unlike the string it reads from, so a scan that counts on
    // finding one runs off the allocation. It also fills the whole array, which the allocation
    // left uninitialised.
    c.bytes.copy(exact.get(), c.bytes.size());
    for (const char* threads : {"1", "2", "3"}) {
        // Must be in place before the parse, which is what it is meant to steer. It lives for one
        // round, so the next count starts with a new pin.
        const PinnedThreads pinned(threads);
        const std::optional<CxfDocument> fast = ParseCxfFast(std::string_view(exact.get(), c.bytes.size()));
        // A failure returns from this helper and skips the remaining thread counts. Passing it
        // also guarantees that fast holds a document wherever it is dereferenced below.
        ASSERT_EQ(fast.has_value(), c.plain) << threads << " threads";
        // Qt is not asked about these rows, since it may accept some and refuse others. The rule
        // tested is just that the plain reader gives no document, whatever the number of threads.
        if (!c.plain)
            continue;
        // Declared outside the try so that the result outlives it. FAIL returns from the helper,
        // so qt is filled when the comparison is reached.
        std::optional<CxfDocument> qt;
        try {
            qt = ParseCxfWithQt(c.bytes);
        } catch (const LibraryError& error) {
            FAIL() << "Qt refuses what the plain reader reads: " << error.what();
        }
        EXPECT_TRUE(*qt == *fast) << threads << " threads";
        // Two empty documents would compare equal and prove nothing, so a row marked plain has to
        // yield at least one Object.
        EXPECT_FALSE(fast->Objects.empty());
    }
}

class CxfDocumentReaders : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(CxfDocumentReaders, PlainReaderGivesQtsDocumentOrLeavesItToQt)
{
    ExpectQtsDocumentOrNone(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, CxfDocumentReaders, ::testing::ValuesIn(kCases),
                         NamedBy([](const DocumentCase& row) { return row.label; }));

// Numbering starts at o0 on every call, so a document built from several calls repeats names. With
// kLab as content an Object takes 138 bytes, or 139 from o10 on, and two lines; the size checks
// for the pieces depend on that.
std::string Objects(int count, const std::string& content = kLab)
{
    std::string objects;
    for (int i = 0; i < count; ++i)
        objects += "<cc:Object Name=\"o" + std::to_string(i) + "\">\n" + content + "</cc:Object>\n";
    return objects;
}

// Objects around a middle part that holds most of the document. With the thread count pinned to
// n, the file is cut in 2n pieces, each starting after the first Object end tag past its share
// of the bytes, and the other cores take the last ones: the middle holds where they start. A
// piece counts only where the reading before it comes to its start with the same elements open.
struct PiecesCase {
    const char* label;
    std::string middle;
    // By default a real Object follows the middle, so there is still one to read after a middle
    // that is wholly a comment or an instruction.
    std::string after = Objects(1);
    bool plain = true;
};

// The first three rows have cuts at true Object ends. Most of the others put the same end tag
// bytes where they mean something else: in a comment, an instruction, another namespace or an
// enclosing element. A reader that started there and trusted the bytes would report Objects that
// are not there, or would miss what is open around them. In EndTagsInAComment, for instance, the
// 24 Objects are no markup, which leaves the head's three and the last one. The rows marked false
// put the trouble at either end, so it must be noticed whichever piece holds it.
const PiecesCase kPiecesCases[] = {
    {"ObjectsOnly", Objects(24)},
    {"SetupOfTheSameIdInEachPart", Objects(12) + std::regex_replace(kSetup, std::regex("D50"), "D65") + Objects(12)},
    {"SpectraInTheMiddle", Objects(24, kLab + "\n<cc:ReflectanceSpectrum ColorSpecification=\"s\">0.1\n0.2</cc:ReflectanceSpectrum>")},
    {"EndTagsInAComment", "<!--" + Objects(24) + "-->"},
    {"EndTagsInAnInstruction", "<?p " + Objects(24) + "?>"},
    {"ObjectsInAnotherElement", "<cc:More>" + Objects(24) + "</cc:More>"},
    {"PrefixBoundElsewhere", "<g xmlns:cc=\"urn:other\">" + Objects(24) + "</g>"},
    {"EndTagsInAnObject", "<cc:Object Name=\"outer\">" + Objects(24) + "</cc:Object>"},
    {"InsideASetup", "<cc:ColorSpecification Id=\"s\">" + Objects(24) + "</cc:ColorSpecification>"},
    // Opened in the next to last piece on three threads, and still open where the last one starts.
    {"CommentOpenAcrossThePieces", Objects(18) + "<!--" + Objects(6) + "-->"},
    {"ElementOpenAcrossThePieces", Objects(18) + "<cc:More>" + Objects(6) + "</cc:More>"},
    {"NotPlainAtTheEnd", Objects(24), Objects(1) + "<cc:Object Name=\"&nbsp;\"/>", false},
    {"NotANumberAtTheEnd", Objects(24), Objects(1, "<cc:ColorCIELab><cc:L>x</cc:L></cc:ColorCIELab>"), false},
    {"NotPlainAtTheStart", "<cc:Object Name=\"&nbsp;\"/>" + Objects(24), Objects(1), false},
};

class CxfDocumentPieces : public ::testing::TestWithParam<PiecesCase> {};

TEST_P(CxfDocumentPieces, PlainReaderGivesQtsDocumentOrLeavesItToQt)
{
    const PiecesCase& c = GetParam();
    const std::string head = "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">\n" + kSetup + Objects(3);
    // The setup "s" stands both before and after the Objects, so its id is repeated in parts of
    // the file that different pieces may read, and the joined result must still match one reading
    // from start to end.
    const std::string bytes = head + c.middle + c.after + kSetup + "</cc:CxF>\n";
    // For ObjectsOnly the head is 61 + 257 + 3 * 138 = 732 bytes of 4463, well below the half at
    // 2231. A longer head or a shorter middle could let a cut fall in the head, and the case would
    // no longer test what its label says.
    ASSERT_LT(head.size(), bytes.size() / 2);  // before any piece another core takes
    // With three threads there are six pieces, and the last begins after the first Object end tag
    // past 5/6 of the bytes. For ObjectsOnly that share ends at 3719, and the middle at 732 + 3326
    // = 4058, beyond 3919. The 200 spare bytes exceed a kLab Object of 139, so the start still
    // falls inside the middle.
    ASSERT_GT(head.size() + c.middle.size(), bytes.size() * 5 / 6 + 200);  // past the last piece's start, by an Object
    ExpectQtsDocumentOrNone({c.label, bytes, c.plain});
}

INSTANTIATE_TEST_SUITE_P(Cases, CxfDocumentPieces, ::testing::ValuesIn(kPiecesCases),
                         NamedBy([](const PiecesCase& row) { return row.label; }));

// Objects written as the first one in the same parent are read by its pattern: where only their
// values differ and hold plain characters, they give what reading their tags gives; anything
// else is read by the tags, or left to Qt as before.
struct PatternCase {
    const char* label;
    std::string first;  // the Object learnt
    // Goes into the document twice, so the second copy is read after whatever the first one made
    // the reader do.
    std::string later;  // the Objects after it
    bool plain = true;
};

// Nothing is escaped, so a case can pass references, comments, stray spaces or invalid bytes as
// values. Calls that differ in their arguments alone keep the same tags, which is what a pattern
// needs. The closing newline separates one Object from the next.
std::string LabObject(const std::string& attributes, const std::string& l, const std::string& a, const std::string& b,
                      const std::string& setup = "s")
{
    return "<cc:Object " + attributes + "><cc:ColorValues><cc:ColorCIELab ColorSpecification=\"" + setup + "\"><cc:L>" + l +
           "</cc:L><cc:A>" + a + "</cc:A><cc:B>" + b + "</cc:B></cc:ColorCIELab></cc:ColorValues></cc:Object>\n";
}

// The usual Object to learn from: it has Name before Id, and a later one with these swapped or
// spaced otherwise no longer fits its pattern.
const std::string kFirst = LabObject("Name=\"first\" Id=\"1\"", "50", "-2.5", "3");

// A row checks either that a later Object fitting the pattern reads as its tags would, or that one
// which does not fit is noticed. SameBytesUnderAnotherBinding repeats the learnt bytes where "cc"
// is bound to another namespace, so matching bytes are not enough. LaterTextEmpty leaves a number
// empty and goes to Qt, while an empty Id in the first row stays plain. In the Utf8 row the
// literal is split before "cru", because the c would otherwise be taken as another digit of the
// escape \xA9.
const PatternCase kPatternCases[] = {
    {"OtherValuesOfOtherLengths", kFirst,
     LabObject("Name=\"a much longer name\" Id=\"22\"", "7.125", "-100", "0") + LabObject("Name=\"b\" Id=\"\"", "1e2", "+4", ".5", "")},
    {"EmptyNameGivesTheId", kFirst, LabObject("Name=\"\" Id=\"the id\"", "1", "2", "3")},
    {"IdAloneInTheFirst", LabObject("Id=\"1\"", "1", "2", "3"), LabObject("Id=\"2\"", "4", "5", "6")},
    {"Utf8InALaterName", kFirst, LabObject("Name=\"\xC3\xA9" "cru \xF0\x9F\x8E\xA8\" Id=\"2\"", "1", "2", "3")},
    {"SpacesAroundALaterNumber", kFirst, LabObject("Name=\"x\" Id=\"2\"", " 12.5\n", "\t-1 ", "2")},
    {"WhiteSpaceCommentsAndTextBetweenLaterObjects", kFirst,
     "\r\n\t " + LabObject("Name=\"a\" Id=\"2\"", "1", "2", "3") + "<!-- " + LabObject("Name=\"gone\"", "4", "5", "6") + " -->" +
         LabObject("Name=\"b\" Id=\"3\"", "7", "8", "9") + " words " + LabObject("Name=\"c\" Id=\"4\"", "1", "2", "3")},
    {"ReferencesInALaterObject", kFirst, LabObject("Name=\"a &amp; b\" Id=\"2\"", "&#49;", "2", "3")},
    {"SpecialCharactersInALaterObject", kFirst, LabObject("Name=\"a>b 'c'\" Id=\"2\"", "1", "2", "3")},
    {"CommentInALaterObject", kFirst, LabObject("Name=\"x\" Id=\"2\"", "1<!-- c -->", "2", "3")},
    {"LaterObjectWrittenOtherwise", kFirst,
     LabObject("Id=\"2\" Name=\"swapped\"", "1", "2", "3") + LabObject("Name=\"spaced\"  Id=\"3\"", "1", "2", "3") +
         "<cc:Object Name=\"two\"><cc:ColorValues>" + kLab + kLab + "</cc:ColorValues></cc:Object>\n"},
    {"ComponentsRepeatedAndOutOfOrder",
     "<cc:Object Name=\"f\"><cc:ColorCIELab><cc:B>3</cc:B><cc:L>1</cc:L><cc:A>2</cc:A><cc:L>9</cc:L><cc:X>x</cc:X>"
     "</cc:ColorCIELab></cc:Object>\n",
     "<cc:Object Name=\"g\"><cc:ColorCIELab><cc:B>6</cc:B><cc:L>4</cc:L><cc:A>5</cc:A><cc:L>8</cc:L><cc:X>y</cc:X>"
     "</cc:ColorCIELab></cc:Object>\n"},
    {"TwoLabsInEachObject", "<cc:Object Name=\"f\">" + kLab + kLab + "</cc:Object>\n",
     "<cc:Object Name=\"g\">" + std::regex_replace(kLab, std::regex("-2.5"), "7") + kLab + "</cc:Object>\n"},
    {"EmptyElementObjects", "<cc:Object Name=\"f\"/>\n", "<cc:Object Name=\"g\"/>\n<cc:Object Name=\"\"/>\n"},
    {"NestedObjectsAreNoPattern", "<cc:Object Name=\"outer\">" + kFirst + "</cc:Object>\n",
     "<cc:Object Name=\"outer2\">" + kFirst + "</cc:Object>\n" + kFirst},
    {"SpectraAreNoPattern", "<cc:Object Name=\"f\">" + kLab + "<cc:ReflectanceSpectrum>0.1 0.2</cc:ReflectanceSpectrum></cc:Object>\n",
     "<cc:Object Name=\"g\">" + kLab + "<cc:ReflectanceSpectrum>0.3 0.4</cc:ReflectanceSpectrum></cc:Object>\n"},
    {"CommentInTheFirstText", LabObject("Name=\"f\"", "1<!-- c -->2", "3", "4"), LabObject("Name=\"g\"", "5<!-- c -->6", "7", "8")},
    {"NamespaceDeclaredInTheObjects", LabObject("xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\" Name=\"f\"", "1", "2", "3"),
     LabObject("xmlns:cc=\"urn:other\" Name=\"g\"", "1", "2", "3")},
    {"SameBytesUnderAnotherBinding", kFirst, "<g xmlns:cc=\"urn:other\">" + kFirst + "</g>\n" + kFirst},
    {"LaterNumberWithUnicodeSpace", kFirst, LabObject("Name=\"x\" Id=\"2\"", "1\xC2\xA0", "2", "3"), false},
    {"LaterValueNotANumber", kFirst, LabObject("Name=\"x\" Id=\"2\"", "1", "two", "3"), false},
    {"LaterTextEmpty", kFirst, LabObject("Name=\"x\" Id=\"2\"", "1", "", "3"), false},
    {"InvalidUtf8InALaterName", kFirst, LabObject("Name=\"\xC3\x28\" Id=\"2\"", "1", "2", "3"), false},
    {"ControlCharacterInALaterText", kFirst, LabObject("Name=\"x\" Id=\"2\"", "1\x01", "2", "3"), false},
};

class CxfDocumentPatterns : public ::testing::TestWithParam<PatternCase> {};

TEST_P(CxfDocumentPatterns, PlainReaderGivesQtsDocumentOrLeavesItToQt)
{
    const PatternCase& c = GetParam();
    // First and later Objects share one parent, ObjectCollection, as a pattern is learnt per
    // parent. The setup comes after it, so it does not interrupt the run of Objects.
    const std::string bytes = "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">\n<cc:ObjectCollection>\n" + c.first +
                              c.later + c.later + "</cc:ObjectCollection>\n" + kSetup + "</cc:CxF>\n";
    ExpectQtsDocumentOrNone({c.label, bytes, c.plain});
}

INSTANTIATE_TEST_SUITE_P(Cases, CxfDocumentPatterns, ::testing::ValuesIn(kPatternCases),
                         NamedBy([](const PatternCase& row) { return row.label; }));

}  // namespace
