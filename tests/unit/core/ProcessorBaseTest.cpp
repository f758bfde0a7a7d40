/*
 * Checks what the processor reports about itself and its host setup, taken from the document's
 * machine node: names, product id, buses, realtime meter values, program handling and capability
 * flags. Other tests check that saving, restoring and asking for texts leave the document tree
 * untouched, and how a bypass value named before a restore lands only when the restored blob is
 * accepted.
 */
#include <gtest/gtest.h>
#include "CoreTestSupport.h"
#include "IDs.h"

using coretest::Device;

TEST(ProcessorBase, IdentityOfTheShippedDocument)
{
    auto board = coretest::makeShippedBoard();
    EXPECT_TRUE(board->getName().startsWith("KORVANE ")) << board->getName();
    EXPECT_EQ(board->productName, board->getName());
    EXPECT_EQ(board->getAlternateDisplayNames(), juce::StringArray({ "KORVANE", "KORVANE" }));
    EXPECT_EQ(board->version, "1.0.1f1");
    EXPECT_TRUE(board->manufacturer.isNotEmpty());
    EXPECT_TRUE(juce::XmlElement::isValidXmlName(board->productId)) << board->productId;
    // The parameter state tree takes the product id as its type, which is why the id must be a
    // valid XML name.
    EXPECT_EQ(board->parameters.state.getType().toString(), board->productId);
    EXPECT_TRUE(board->isAudioPluginClient);
    // The assets and the assets manager are one object, the embedded assets.
    EXPECT_EQ(board->assets, &coretest::embeddedAssets());
    EXPECT_EQ(board->assetsManager, &coretest::embeddedAssets());
}

TEST(ProcessorBase, ShippedBusesAndRealtimeValues)
{
    auto board = coretest::makeShippedBoard();
    ASSERT_EQ(board->getBusCount(true), 1);
    ASSERT_EQ(board->getBusCount(false), 1);
    EXPECT_EQ(board->getBus(true, 0)->getName(), "Main Input");
    EXPECT_EQ(board->getBus(true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ(board->getBus(false, 0)->getName(), "Main Output");
    EXPECT_EQ(board->getBus(false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());

    // The shipped document gives exactly two realtime values, and both start at 0.
    ASSERT_EQ(board->realtimeProperties.size(), 2u);
    for (const char* name : { "left_meter", "right_meter" })
    {
        auto* value = board->realtimeProperties.find(name);
        ASSERT_NE(value, nullptr) << name;
        EXPECT_EQ(value->load(), 0.0f);
    }
}

TEST(ProcessorBase, AlternateNamesAreMediumThenShort)
{
    Device device(R"(<machine long-name="Long" medium-name="Medium" short-name="Short"/>)");
    EXPECT_EQ(device->getName(), "Long");
    EXPECT_EQ(device->getAlternateDisplayNames(), juce::StringArray({ "Medium", "Short" }));

    // Missing attributes read as empty strings: the long name, medium name, manufacturer and
    // version are all empty here.
    Device partial(R"(<machine short-name="OnlyShort" product-id="p"/>)");
    EXPECT_EQ(partial->getName(), "");
    EXPECT_EQ(partial->getAlternateDisplayNames(), juce::StringArray({ "", "OnlyShort" }));
    EXPECT_EQ(partial->manufacturer, "");
    EXPECT_EQ(partial->version, "");
    EXPECT_EQ(partial->productId, "p");
}

TEST(ProcessorBase, EveryBusLayoutIsAccepted)
{
    auto board = coretest::makeShippedBoard();
    using Set = juce::AudioChannelSet;
    // The layouts include none at all, a disabled input, a 13-channel output and two input buses,
    // and each one must be accepted.
    const std::vector<std::pair<juce::Array<Set>, juce::Array<Set>>> layouts {
        { { Set::mono() }, { Set::stereo() } },
        { { Set::stereo() }, { Set::mono() } },
        { { Set::create7point1() }, { Set::create5point1() } },
        { {}, {} },
        { { Set::stereo(), Set::stereo() }, { Set::stereo() } },
        { { Set::disabled() }, { Set::discreteChannels(13) } },
    };
    for (const auto& [in, out] : layouts)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = in;
        layout.outputBuses = out;
        EXPECT_TRUE(board->isBusesLayoutSupported(layout));
    }
}

TEST(ProcessorBase, OneProgramThatNeverChanges)
{
    auto board = coretest::makeShippedBoard();
    EXPECT_EQ(board->getNumPrograms(), 1);
    // The indexes include negative and out-of-range ones. Each leaves program 0 current with an
    // empty name, and renaming has no effect.
    for (int index : { 0, 1, -1, 1000 })
    {
        board->setCurrentProgram(index);
        EXPECT_EQ(board->getCurrentProgram(), 0);
        EXPECT_EQ(board->getProgramName(index), "");
        board->changeProgramName(index, "Renamed");
        EXPECT_EQ(board->getProgramName(index), "");
    }
}

TEST(ProcessorBase, TailMidiAndEditorFlags)
{
    auto board = coretest::makeShippedBoard();
    EXPECT_EQ(board->getTailLengthSeconds(), 0.0);
    EXPECT_TRUE(board->acceptsMidi());
    EXPECT_FALSE(board->producesMidi());
    EXPECT_FALSE(board->isMidiEffect());
    EXPECT_TRUE(board->hasEditor());
}

TEST(ProcessorBase, DocumentTreeIsNotWrittenByTheCore)
{
    auto board = coretest::makeShippedBoard();
    // The machine tree is compared as XML text before and after a save, a text request on every
    // parameter and a restore.
    const auto before = board->machine.toXmlString();
    juce::MemoryBlock blob;
    board->getStateInformation(blob);
    for (auto* p : board->getParameters())
        (void) p->getText(0.3f, 100);
    board->setStateInformation(blob.getData(), (int) blob.getSize());
    EXPECT_EQ(board->machine.toXmlString(), before);
}

// The VST3 layer names the bypass to restore with the state it hands on: the switch follows
// an accepted blob, never a refused one, and the name holds for that one restore only.
TEST(ProcessorBase, TheBypassNamedForARestoreLandsOnlyWithAnAcceptedBlob)
{
    auto board = coretest::makeShippedBoard();
    juce::MemoryBlock saved;
    board->getStateInformation(saved);
    const auto blob = coretest::toBytes(saved);
    const auto refused = coretest::makeBlob("<?xml version=\"1.0\"?> <otherproduct/>");
    auto& bypass = *board->getBypassParameter();

    // One restore: what bypass state is named beforehand (nullopt names none), the blob handed
    // over, and the bypass value expected after it.
    struct Step
    {
        const char* what;
        std::optional<bool> named;
        const std::vector<char>* state;
        float bypassAfter;
    };
    // The steps run in order and each starts from the bypass the previous one left. After the
    // refused blob the bypass stays 1, and the next restore, which names nothing, still leaves 1,
    // so the off named for the refused blob was dropped.
    const Step steps[] = {
        { "accepted, on", true, &blob, 1.0f },
        { "refused, off", false, &refused, 1.0f },
        { "accepted after the refused one, nothing named", std::nullopt, &blob, 1.0f },
        { "accepted, off", false, &blob, 0.0f },
        { "accepted, nothing named", std::nullopt, &blob, 0.0f },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        board->restoreBypassWithNextState(step.named);
        coretest::restore(*board, *step.state);
        EXPECT_EQ(bypass.getValue(), step.bypassAfter);
        EXPECT_EQ(board->isBypassed(), step.bypassAfter == 1.0f);
    }

    // Through JUCE's VST3 client extension, the layer finds this very processor.
    void* found = nullptr;
    // Querying with the processor's own id returns 0 and sets the out pointer to this board.
    EXPECT_EQ(board->queryIAudioProcessor(Motherboard::processorQueryId, &found), 0);
    EXPECT_EQ(found, board.get());
    const char otherId[16] = {};
    // A different id returns nonzero and clears the out pointer.
    EXPECT_NE(board->queryIAudioProcessor(otherId, &found), 0);
    EXPECT_EQ(found, nullptr);
}
