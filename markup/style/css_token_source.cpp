// CSSTokenSource: moves over a token list, skipping separators, and the
// parsers' consumed marks.
#include "markup/style/css_token_source.h"

namespace markup::style {

// When owning is true, the destructor deletes the token list with this source; otherwise the
// caller keeps the list alive.
CSSTokenSource::CSSTokenSource(Vector<CSSToken>* tokens, bool owning)
    : Iterator<CSSToken>(tokens, false), tokens_(tokens), owning_(owning) {}

CSSTokenSource::~CSSTokenSource() {
    if (owning_) delete tokens_;
}

CSSToken* CSSTokenSource::At(std::uint32_t index) const {
    return tokens_ ? tokens_->At(index) : nullptr;
}

// Comment tokens (kCSSCommentOpen through kCSSComment) and kCSSMediaOpen get their separator flag
// set here as a side effect. A consumed token also counts as a separator, so every move passes
// over what parsers have already marked.
bool CSSTokenSource::IsSeparator(CSSToken* token) {
    if (!token) return false;
    if ((token->Type() >= kCSSCommentOpen && token->Type() <= kCSSComment) || token->Type() == kCSSMediaOpen) {
        token->SetSeparator(true);
    }
    return token->Separator() || token->Consumed();
}

bool CSSTokenSource::IsConsumedOrBlank(const CSSToken* token) {
    return token && (token->Consumed() || token->Type() == kCSSBlanks);
}

// Leaves the position at the first token that is not a separator. If every remaining token is one,
// the position ends one past the last token checked.
void CSSTokenSource::SkipForward() {
    std::uint32_t position = Position();
    while (CSSToken* token = At(position)) {
        if (!IsSeparator(token)) break;
        ++position;
    }
    SetPosition(position);
}

void CSSTokenSource::SkipBackward() {
    std::uint32_t position = Position();
    while (CSSToken* token = At(position)) {
        if (!IsSeparator(token)) break;
        --position;  // from 0 this leaves the list, which stops the move
    }
    SetPosition(position);
}

// Steps off the current token first, so Next advances even when that token is significant. For
// example, with [identifier, comment, number] at 0, it sets 1, skips the comment and returns the
// number.
CSSToken* CSSTokenSource::Next() {
    SetPosition(Position() + 1);
    SkipForward();
    return Current();
}

CSSToken* CSSTokenSource::Previous() {
    SetPosition(Position() - 1);
    SkipBackward();
    return Current();
}

CSSToken* CSSTokenSource::First() {
    Reset();
    SkipForward();
    return Current();
}

CSSToken* CSSTokenSource::Last() {
    SetPosition(Count() - 1);
    SkipBackward();
    return Current();
}

CSSToken* CSSTokenSource::Seek(std::uint32_t position) {
    SetPosition(position);
    SkipForward();
    return Current();
}

// Moves the cursor itself, so a later Position() gives the index of the returned token.
CSSToken* CSSTokenSource::CurrentSignificant() {
    SkipForward();
    return Current();
}

void CSSTokenSource::Consume(CSSToken* token) {
    if (!token || !tokens_) return;
    // The parsers mark the token at the position; any other is looked for.
    std::uint32_t index = Position();
    // A token that is neither at the position nor found by IndexOf is left unmarked.
    if (At(index) != token && !tokens_->IndexOf(token, index)) return;
    ConsumeAt(index);
}

// Marks the token and the run of blanks or already-consumed tokens right after it. For [a, blank,
// blank, b], ConsumeAt(0) marks 0 to 2 and stops at b.
void CSSTokenSource::ConsumeAt(std::uint32_t index) {
    CSSToken* token = At(index);
    if (!token) return;
    token->SetConsumed(true);
    for (CSSToken* next = At(++index); IsConsumedOrBlank(next); next = At(++index)) next->SetConsumed(true);
}

// Resets only separator flags; consumed marks stay, and comment tokens are flagged again on their
// next check.
void CSSTokenSource::Clear() {
    for (std::uint32_t i = 0; i < Count(); ++i) {
        if (CSSToken* token = At(i)) token->SetSeparator(false);
    }
}

// Returns 0 when no significant token remains.
std::uint32_t CSSTokenSource::CurrentType() {
    const CSSToken* token = CurrentSignificant();
    return token ? token->Type() : 0;
}

namespace {

// +1 for a token that opens a pair, -1 for one that closes it, else 0.
int PairStep(const CSSToken& token) {
    // Only a one-character kCSSOther token of "(" or "[" opens, and of ")" or "]" closes.
    switch (token.Type()) {
        case kCSSBlockOpen:
            return 1;
        case kCSSBlockClose:
            return -1;
        case kCSSOther:
            break;
        default:
            return 0;
    }
    const String& text = token.Text();
    if (text.Length() != 1) return 0;
    const char c = text.Text()[0];
    return c == '(' || c == '[' ? 1 : c == ')' || c == ']' ? -1 : 0;
}

}  // namespace

// For "( ; ) ;" with type kCSSSemicolon, the first ";" is inside the pair and is consumed without
// matching. The second ";" matches, and the cursor ends just after it. At the end token or an
// unpaired block close, the loop stops on that token without marking it.
void CSSTokenSource::ConsumeThrough(std::uint32_t type) {
    std::uint32_t position = Position();
    // Open pairs; a closer without its opener closes none.
    std::uint32_t open = 0;
    while (CSSToken* token = At(position)) {
        // Tokens marked before are passed over whatever they are.
        if (!token->Consumed()) {
            if (token->Type() == kCSSEnd) break;
            if (open == 0) {
                if (token->Type() == type) {
                    token->SetConsumed(true);
                    ++position;
                    break;
                }
                if (token->Type() == kCSSBlockClose) break;
            }
            const int step = PairStep(*token);
            if (step > 0) ++open;
            if (step < 0 && open > 0) --open;
            token->SetConsumed(true);
        }
        ++position;
    }
    SetPosition(position);
}

}  // namespace markup::style
