/*
 * Turns a typed word or field value into switch operations on the register panel. wordWithField
 * builds a whole word from the current image; enterRegisterWord flips the switches that differ,
 * then compares the image with the request. Both work from AmpRegImage, which the switches'
 * commits change along the way.
 */
#include "workbench/register_entry.h"

#include <vector>

#include "platform/board/register_bits.h"
#include "src/app/panel_values.h"
#include "src/app/register_layout.h"
#include "src/app/state.h"
#include "src/app/undo_recording.h"
#include "ui/main_uir.h"
#include "ui/toolkit.h"
#include "workbench/register_fields.h"
#include "workbench/word_text.h"

namespace workbench
{
namespace
{

constexpr int kPreBufferAuto = 1;

// The bits in the order their switches are flipped.
std::vector<int> entryOrder()
{
    const int delayPolarity = reglayout::bitOfRegisterSwitch(PANEL3WIRE_DLYADJ_POLARITY)->bit;
    std::vector<int> order{delayPolarity};
    for (int bit = 0; bit < board::kRegisterBitCount; ++bit)
        if (bit != delayPolarity && !board::kRegisterBits[bit].writesNothing)
            order.push_back(bit);
    return order;
}

} // namespace

unsigned derivedBits()
{
    const bool preBuffersAuto = intValueOf(PANEL3WIRE, PANEL3WIRE_PREBUF_CTRL) == kPreBufferAuto;
    unsigned bits = 0;
    for (const board::RegisterBit &row : board::kRegisterBits)
        if ((row.writers & board::kTaps) || (preBuffersAuto && (row.writers & board::kAutoPreBuffer)))
            bits |= 1u << row.bit;
    return bits;
}

bool setsUnusedBits(unsigned word)
{
    return (word & board::kUnusedBits) != 0;
}

WordEntry enterRegisterWord(unsigned word)
{
    if (setsUnusedBits(word))
        return {"bits " + bitNumbers(word & board::kUnusedBits) + " are not used and always load as 0", 0};
    const unsigned before = AmpRegImage;
    std::optional<int> refused;
    // One step of the undo journal, however many switches the word flips.
    undo::recordCompound("Register: " + hexText(before) + " → " + hexText(word), [&] {
        for (const int bit : entryOrder()) {
            const bool on = reglayout::bitOf(word, bit);
            // Compared with the live image, not with before: an earlier commit may already have
            // changed this bit, and a switch flipped by the old image would then undo it.
            if (reglayout::bitOf(AmpRegImage, bit) == on)
                continue;
            if (ui::operateCtrl(PANEL3WIRE, reglayout::switchOf(bit), on ? 1 : 0) < 0) {
                refused = bit;
                // Leaves the recorded step, not the method; switches flipped earlier stay flipped.
                return;
            }
        }
    });
    if (refused)
        return {"the switch of bit " + std::to_string(*refused) + " cannot be operated now", 0};
    // The XOR marks the bits whose value really changed; the mask keeps those the taps will
    // overwrite.
    WordEntry entry{std::nullopt, (before ^ AmpRegImage) & derivedBits()};
    if (AmpRegImage != word)
        entry.problem = "the register holds " + hexText(AmpRegImage) + ": bits " +
                        bitNumbers(AmpRegImage ^ word) + " were rewritten";
    return entry;
}

std::optional<unsigned> wordWithField(int field, unsigned value)
{
    const RegisterField &row = kRegisterFields.at(field);
    // Shifted down, the mask is the largest value that fits: for bits 4 to 7, 0xF0 >> 4 = 15, so
    // 16 is refused.
    if (value > (fieldMask(row) >> row.lowestBit))
        return std::nullopt;
    return withFieldValue(row, AmpRegImage, value);
}

} // namespace workbench
