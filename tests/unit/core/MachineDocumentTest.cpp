/*
 * Tests how a machine document is found, parsed and turned into the processor's tree, parameters,
 * buses and real-time values. Documents come from a file written into a temporary assets folder,
 * or from an embedded lookup that serves one text under machine_xml. A file in the folder is
 * preferred unless embeddedOnly is set. A missing, empty or malformed document, or no assets
 * manager at all, must give an empty processor, and expectEmptyProcessor checks that field by
 * field. Only the first motherboard, buses, custom-properties and rt-owner sections count.
 */
#include <gtest/gtest.h>
#include <map>
#include "CoreTestSupport.h"
#include "IDs.h"

using coretest::Device;
using coretest::TempFolder;

namespace
{
// The document holds every name field, one percent parameter, one real-time value and a stereo
// pair of buses. Tests derive variants from it by text replacement or truncation.
const juce::String fullDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<machine long-name="From File" medium-name="M" short-name="S" product-id="filedevice" version="2" manufacturer="Maker">
  <motherboard>
    <custom-properties>
      <document-owner>
        <number name="level" default="0.5" ui-name="Level"><ui-type type="percent" min="0" max="100"/></number>
      </document-owner>
      <rt-owner><number name="meter"/></rt-owner>
    </custom-properties>
    <buses><input channels="stereo" ui-name="In"/><output channels="stereo" ui-name="Out"/></buses>
  </motherboard>
</machine>)";

// Serves one document as the embedded "machine_xml".
AssetsManager::ResourceLookup embeddedDocument(std::shared_ptr<std::string> text)
{
    // The lambda captures the shared pointer, so the returned data stays valid while the lookup
    // lives. Any other resource id returns null and leaves size untouched.
    return [text](const char* id, int& size) -> const char* {
        if (std::string(id) != "machine_xml")
            return nullptr;
        size = (int) text->size();
        return text->data();
    };
}

void expectEmptyProcessor(Motherboard& board, const std::string& context)
{
    EXPECT_EQ(board.machine.getType(), IDs::Machine) << context;
    EXPECT_EQ(board.machine.getNumProperties(), 0) << context;
    EXPECT_EQ(board.machine.getNumChildren(), 0) << context;
    EXPECT_EQ(board.getBusCount(true), 0) << context;
    EXPECT_EQ(board.getBusCount(false), 0) << context;
    EXPECT_EQ(board.getTotalNumInputChannels(), 0) << context;
    EXPECT_TRUE(board.getParameters().isEmpty()) << context;
    EXPECT_TRUE(board.realtimeProperties.empty()) << context;
    EXPECT_EQ(board.getName(), "") << context;
    // Even an empty processor reports two alternate display names, both empty.
    EXPECT_EQ(board.getAlternateDisplayNames(), juce::StringArray({ "", "" })) << context;
    EXPECT_EQ(board.manufacturer, "") << context;
    EXPECT_EQ(board.version, "") << context;
    EXPECT_EQ(board.productName, "") << context;
    EXPECT_EQ(board.productId, "") << context;
    // An empty type means the state tree took no root name from a document.
    EXPECT_EQ(board.parameters.state.getType().toString(), "") << context;
}

std::vector<std::pair<juce::String, juce::AudioChannelSet>> busesOf(Motherboard& board, bool input)
{
    std::vector<std::pair<juce::String, juce::AudioChannelSet>> buses;
    for (int i = 0; i < board.getBusCount(input); ++i)
    {
        auto* bus = board.getBus(input, i);
        buses.emplace_back(bus->getName(), bus->getCurrentLayout());
        // Every bus declared in the document must be enabled by default.
        EXPECT_TRUE(bus->isEnabledByDefault());
    }
    return buses;
}

juce::String withMotherboard(const juce::String& motherboardContent)
{
    return "<machine long-name=\"Buses\" product-id=\"b\"><motherboard>" + motherboardContent
           + "</motherboard></machine>";
}
} // namespace

TEST(MachineDocument, RootOfAnyNameBecomesTheMachineTree)
{
    // The root is named device and holds stray text between its children. It must still become the
    // Machine tree, keep its attributes, drop the text and keep two children.
    Device device(R"(<device long-name="Renamed Root" product-id="renamed" extra="kept">
                       <controller lua="x = 1"/>stray text<motherboard/></device>)");
    auto& machine = device->machine;
    EXPECT_EQ(machine.getType(), IDs::Machine);
    EXPECT_EQ(machine[IDs::LongName].toString(), "Renamed Root");
    EXPECT_EQ(machine["extra"].toString(), "kept");
    ASSERT_EQ(machine.getNumChildren(), 2);
    EXPECT_EQ(machine.getChild(0).getType(), IDs::Controller);
    EXPECT_EQ(machine.getChild(0)[IDs::Lua].toString(), "x = 1");
    EXPECT_EQ(machine.getChild(1).getType(), IDs::Motherboard);
    EXPECT_EQ(device->getName(), "Renamed Root");
}

TEST(MachineDocument, AttributesStayTextAndChildrenKeepDocumentOrder)
{
    Device device(fullDocument);
    auto owner = device->customPropertiesSection(IDs::DocumentOwner);
    ASSERT_EQ(owner.getNumChildren(), 1);
    auto level = owner.getChild(0);
    // Attributes stay text: the default 0.5 is stored as the string "0.5", not as a number.
    EXPECT_TRUE(level[IDs::Default].isString());
    EXPECT_EQ(level[IDs::Default].toString(), "0.5");
    EXPECT_EQ(level.getChildWithName(IDs::UiType)[IDs::Max].toString(), "100");
    // Buses is the motherboard's second child, after custom-properties, so document order is kept.
    EXPECT_EQ(device->machine.getChildWithName(IDs::Motherboard).getChild(1).getType(), IDs::Buses);
}

TEST(MachineDocument, FileInTheFolderWinsUnlessEmbeddedOnly)
{
    auto embedded = std::make_shared<std::string>(
        fullDocument.replace("From File", "From Memory").replace("filedevice", "memorydevice").toStdString());
    TempFolder folder;
    folder.write("machine.xml", fullDocument);
    AssetsManager assets(folder.path(), embeddedDocument(embedded));

    EXPECT_EQ(Motherboard(&assets, "machine.xml").getName(), "From File");
    // The flag takes effect for the next board built, which ignores the file and reads the
    // embedded text with its own name and product id.
    assets.embeddedOnly = true;
    Motherboard embeddedBoard(&assets, "machine.xml");
    EXPECT_EQ(embeddedBoard.getName(), "From Memory");
    EXPECT_EQ(embeddedBoard.productId, "memorydevice");
    EXPECT_EQ(embeddedBoard.getParameters().size(), 1);
}

TEST(MachineDocument, EmbeddedDocumentIsUsedWhenNoFileExists)
{
    auto embedded = std::make_shared<std::string>(fullDocument.toStdString());
    TempFolder folder;
    // A directory at the document's path is not accepted as the file, so the embedded copy is
    // used.
    folder.path().getChildFile("machine.xml").createDirectory(); // a folder is no file
    AssetsManager assets(folder.path(), embeddedDocument(embedded));
    Motherboard board(&assets, "machine.xml");
    EXPECT_EQ(board.getName(), "From File");
    EXPECT_EQ(board.getParameters().size(), 1);
}

TEST(MachineDocument, EmbeddedTextWithByteOrderMarksLoads)
{
    const auto utf8 = std::string("\xEF\xBB\xBF") + fullDocument.toStdString();
    // UTF-16 little-endian with its mark.
    std::string utf16("\xFF\xFE", 2);
    // Each byte followed by a zero byte forms one UTF-16 little-endian unit; this works because
    // the document is plain ASCII.
    for (auto c : fullDocument.toStdString())
        utf16 += std::string { c, '\0' };

    for (const auto& bytes : { utf8, utf16 })
    {
        TempFolder folder;
        AssetsManager assets(folder.path(), embeddedDocument(std::make_shared<std::string>(bytes)));
        Motherboard board(&assets, "machine.xml");
        EXPECT_EQ(board.getName(), "From File");
        EXPECT_EQ(board.getParameters().size(), 1);
    }
}

TEST(MachineDocument, MalformedFileLeavesTheTreeEmptyWithoutFallingBack)
{
    auto embedded = std::make_shared<std::string>(fullDocument.toStdString());
    TempFolder folder;
    // Cutting the file before <buses> leaves elements unclosed. The failed parse must not fall
    // back to the intact embedded copy.
    folder.write("machine.xml", fullDocument.upToFirstOccurrenceOf("<buses>", false, false));
    AssetsManager assets(folder.path(), embeddedDocument(embedded));
    Motherboard board(&assets, "machine.xml");
    expectEmptyProcessor(board, "malformed file beside an intact embedded copy");
}

TEST(MachineDocument, MissingEmptyOrMalformedDocumentGivesAnEmptyProcessor)
{
    // A null text selects noResource, which reports size 0 and returns null.
    const std::map<std::string, std::shared_ptr<std::string>> embeddedCases {
        { "no embedded resource", nullptr },
        { "empty resource", std::make_shared<std::string>() },
        { "not xml", std::make_shared<std::string>("machine, but not as XML") },
        { "unclosed root", std::make_shared<std::string>("<machine long-name=\"x\"><motherboard>") },
        { "declaration only", std::make_shared<std::string>("<?xml version=\"1.0\"?>") },
    };
    for (const auto& [context, text] : embeddedCases)
    {
        TempFolder folder;
        AssetsManager assets(folder.path(), text ? embeddedDocument(text) : coretest::noResource);
        Motherboard board(&assets, "machine.xml");
        expectEmptyProcessor(board, context);
    }

    // Empty, whitespace-only, unterminated and mismatched files each give the empty processor too.
    for (const char* fileText : { "", "   ", "<machine", "<a></b>" })
    {
        Device device(fileText);
        expectEmptyProcessor(*device, std::string("file: '") + fileText + "'");
    }

    TempFolder folder;
    // With no file and an empty lookup, the board must still build empty.
    AssetsManager noLookup(folder.path(), {});
    Motherboard board(&noLookup, "machine.xml");
    expectEmptyProcessor(board, "no file and no lookup");

    // A null assets manager is accepted and gives the same empty processor.
    Motherboard withoutAssets(nullptr, "machine.xml");
    expectEmptyProcessor(withoutAssets, "no assets manager");
}

TEST(MachineDocument, DocumentWithoutCustomPropertiesBuildsWithoutParameters)
{
    // Buses are read even when the motherboard has no custom-properties.
    Device device(withMotherboard("<buses><input channels=\"mono\" ui-name=\"In\"/></buses>"));
    EXPECT_TRUE(device->getParameters().isEmpty());
    EXPECT_TRUE(device->realtimeProperties.empty());
    EXPECT_EQ(device->getBusCount(true), 1);
}

TEST(MachineDocument, BusesFollowTheFirstBusesSectionExactly)
{
    // Only lowercase input and output tags with known channels count, so Mono In is the one input.
    // Capital-S Stereo, the input without channels, the sidechain element and the second buses
    // section are all dropped.
    Device device(withMotherboard(R"(
        <buses>
          <input channels="mono" ui-name="Mono In"/>
          <input channels="Stereo" ui-name="Capital S"/>
          <input ui-name="No Channels"/>
          <sidechain channels="stereo" ui-name="Other Element"/>
          <output channels="stereo" ui-name="Stereo Out"/>
          <output channels="stereo" name="ignored"/>
        </buses>
        <buses><input channels="stereo" ui-name="Second Section"/></buses>)"));

    const auto inputs = busesOf(*device, true);
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].first, "Mono In");
    EXPECT_EQ(inputs[0].second, juce::AudioChannelSet::mono());

    const auto outputs = busesOf(*device, false);
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0].first, "Stereo Out");
    EXPECT_EQ(outputs[0].second, juce::AudioChannelSet::stereo());
    // The second output has only a name attribute, so its display name is empty.
    EXPECT_EQ(outputs[1].first, "") << "a bus's name attribute is not its display name";
    EXPECT_EQ(device->getTotalNumInputChannels(), 1);
    // Two stereo outputs give 4 output channels, against the single mono input channel.
    EXPECT_EQ(device->getTotalNumOutputChannels(), 4);
}

TEST(MachineDocument, RealtimeValuesComeFromTheFirstRtOwnerWhateverTheTag)
{
    Device device(withMotherboard(R"(
        <custom-properties>
          <rt-owner>
            <number name="left_meter"/>
            <boolean name="flag"/>
            <anything name="left_meter" default="0.7"/>
            <custom name="zeta"/>
            <number/>
          </rt-owner>
          <rt-owner><number name="second_section"/></rt-owner>
        </custom-properties>)"));

    auto& rt = device->realtimeProperties;
    std::vector<juce::String> keys;
    for (auto& [key, value] : rt)
    {
        keys.push_back(key);
        EXPECT_EQ(value.load(), 0.0f) << key;
    }
    // Every tag in the first rt-owner counts, and keys come back sorted rather than in document
    // order. The duplicate left_meter appears once, the unnamed number sits under the empty key,
    // and all values start at 0 despite default 0.7.
    EXPECT_EQ(keys, (std::vector<juce::String> { "", "flag", "left_meter", "zeta" }));
    EXPECT_EQ(rt.find("second_section"), nullptr);
    EXPECT_TRUE(device->getParameters().isEmpty()) << "real-time values are not host parameters";

    auto* meter = rt.find("left_meter");
    ASSERT_NE(meter, nullptr);
    // Reading the value back through a fresh find shows that the map returns the same stored value
    // each time.
    meter->store(0.25f);
    EXPECT_EQ(rt.find("left_meter")->load(), 0.25f);
    EXPECT_EQ(rt.find("Left_meter"), nullptr) << "names are case-sensitive";
}

TEST(MachineDocument, OnlyTheFirstMotherboardAndCustomPropertiesAreRead)
{
    Device device(R"(<machine product-id="p">
        <motherboard>
          <custom-properties><document-owner><number name="first"/></document-owner></custom-properties>
          <custom-properties><document-owner><number name="second"/></document-owner></custom-properties>
        </motherboard>
        <motherboard><buses><input channels="stereo"/></buses></motherboard>
      </machine>)");
    // Only the first custom-properties of the first motherboard is read, and the second
    // motherboard's stereo input is ignored, so there are no inputs.
    ASSERT_EQ(device->getParameters().size(), 1);
    // first has no ui-name, so its display name is empty.
    EXPECT_EQ(coretest::parameter(*device, "first").getName(100), "");
    EXPECT_EQ(device->getBusCount(true), 0);
}
