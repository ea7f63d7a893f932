/*
 * Shows a calibration review in a dialog and lets the user drop points, change the kind of fit or
 * leave. A change goes to the review first, then Refresh copies the new texts into the views, and
 * last the changed callback is told. Adding and redoing a point are not done here: they end the
 * modal run with their command, for the caller to act on. The fit choice and the list report to
 * the window by broadcasts to their owner, which HandleEvent picks up.
 */
#include "digitizing/calibration_window.h"

#include "toolkit/button.h"
#include "toolkit/cluster.h"
#include "toolkit/scrollbar.h"
#include "toolkit/statictext.h"
#include "ui/commands.h"
#include "ui/message_box.h"

namespace {

// Rows of the window.
constexpr int fitRow = 1, headingRow = 3, listTop = 4, listBottom = 12, rmsRow = 12, verdictTop = 13,
              verdictBottom = 16, buttonRow = 17;
// The heading starts at textLeft and is ListWidth long, 3 + 72 = 75, so it ends just where the
// scroll bar at listRight begins.
constexpr int textLeft = 3, listLeft = 2, listRight = 75;

const char* const dropTitle = "~D~rop point";
const char* const useTitle = "~U~se point";

// The fit choice, which tells the window at once when it changes.
class TFitChoice : public TRadioButtons {
public:
    using TRadioButtons::TRadioButtons;
    // Moving to an item selects it as a press does, so the figures follow the cursor.
    void MovedTo(int item) override { Choose(item); }
    void Press(int item) override { Choose(item); }

private:
    void Choose(int item) {
        const uint16_t before = value;
        // The qualified call is needed: a plain Press would come back here through the override
        // without end.
        TRadioButtons::Press(item);
        // Silent when the same item is chosen again, which spares a refit and a call of the
        // changed callback.
        if (value != before) Message(owner, evBroadcast, cmFitChoice, this);
    }
};

TButton* AddButton(TDialog* d, int left, int width, const char* title, uint16_t command, uint8_t flags,
                   uint16_t helpCtx) {
    auto* b = new TButton(TRect(left, buttonRow, left + width, buttonRow + 2), title, command, flags);
    b->helpCtx = helpCtx;
    d->Insert(b);
    return b;
}

}  // namespace

TControlPointList::TControlPointList(const TRect& bounds, TScrollBar* vScrollBar, const TCalibrationReview& review)
    : TListViewer(bounds, 1, nullptr, vScrollBar), review(review) {}

std::string TControlPointList::GetText(int item, int) {
    // Row does not check its index, so a row without a point is turned into an empty text here.
    return item >= 0 && size_t(item) < review.Points().size() ? review.Row(size_t(item)) : std::string();
}

void TControlPointList::FocusItem(int item) {
    const int before = focused;
    TListViewer::FocusItem(item);
    // The title of the drop button depends on the highlighted point, so the window has to hear of
    // each move. Before the list is inserted there may be no owner to tell.
    if (focused != before && owner) Message(owner, evBroadcast, cmPointFocused, this);
}

TCalibrationWindow::TCalibrationWindow(TCalibrationReview& review, bool offerAxis, std::function<void()> changed)
    : TDialog(TRect(0, 0, Width, Height), "Calibration"), review(review), changed(std::move(changed)) {
    helpCtx = hcCalibrationWindow;
    // The labels must stand in the order of TFitKind, because the item number is cast to a kind
    // and back. Axis comes last, so leaving it out does not shift the others.
    std::vector<std::string> kinds = {"~P~rojective", "A~f~fine", "~S~imilarity"};
    if (offerAxis) kinds.push_back("A~x~is");
    Insert(new TStaticText(TRect(textLeft, fitRow, textLeft + 5, fitRow + 1), "Fit:"));
    // Sixteen columns for each kind: three reach from column 8 to 56, four to 72, still left of
    // the scroll bar.
    fitChoice = new TFitChoice(TRect(textLeft + 5, fitRow, textLeft + 5 + 16 * int(kinds.size()), fitRow + 1), kinds);
    fitChoice->helpCtx = hcFitChoice;
    // Set directly and not through Press, which would broadcast a change while the window is only
    // half built.
    fitChoice->value = uint16_t(review.Kind());
    fitChoice->sel = review.Kind();
    Insert(fitChoice);

    Insert(new TStaticText(TRect(textLeft, headingRow, textLeft + TCalibrationReview::ListWidth, headingRow + 1),
                           review.Heading()));
    auto* bar = new TScrollBar(TRect(listRight, listTop, listRight + 1, listBottom));
    Insert(bar);
    list = new TControlPointList(TRect(listLeft, listTop, listRight, listBottom), bar, review);
    list->helpCtx = hcCalibrationWindow;
    Insert(list);
    rmsLine = new TStaticText(TRect(textLeft, rmsRow, listRight, rmsRow + 1), "");
    Insert(rmsLine);
    verdict = new TStaticText(TRect(textLeft, verdictTop, listRight, verdictBottom), "");
    Insert(verdict);

    AddButton(this, 2, 14, "~A~dd point", cmAddPoint, bfNormal, hcAddPointButton);
    AddButton(this, 17, 14, "~R~edo point", cmRedoPoint, bfNormal, hcRedoPointButton);
    dropButton = AddButton(this, 32, 14, dropTitle, cmDropPoint, bfNormal, hcDropPointButton);
    AddButton(this, 50, 10, "~O~k", cmOK, bfDefault, hcCalibrationOk);
    AddButton(this, 62, 12, "Cancel", cmCancel, bfNormal, hcCalibrationWindow);
    list->Select();
    // Must come last, since it fills the two empty texts and uses the list and the drop button.
    Refresh();
}

// A negative focus becomes 0. In an empty list that is still past the end, so callers compare it
// with the number of points.
size_t TCalibrationWindow::Highlighted() const { return size_t(std::max(list->focused, 0)); }

void TCalibrationWindow::Highlight(size_t point) {
    // The range has to grow first, or a point just added would lie outside the list when it is
    // focused.
    list->SetRange(int(review.Points().size()));
    list->FocusItemNum(int(point));
}

void TCalibrationWindow::Refresh() {
    list->SetRange(int(review.Points().size()));
    rmsLine->text = review.RmsText();
    verdict->text = review.Verdict();
    ShowDropTitle();
    DrawView();
}

void TCalibrationWindow::ShowDropTitle() {
    const size_t i = Highlighted();
    const bool off = i < review.Points().size() && !review.Points()[i].InUse;
    const char* title = off ? useTitle : dropTitle;
    // Moving between points of the same state changes nothing, so the button is not drawn again.
    if (dropButton->title == title) return;
    dropButton->title = title;
    dropButton->DrawView();
}

void TCalibrationWindow::DropOrTakeBack() {
    const size_t i = Highlighted();
    if (i >= review.Points().size()) return;
    // The index was checked above, so a refusal can only mean that the fit would have too few
    // points left.
    if (!review.ToggleUse(i)) {
        AlertBox("WARNING!",
                 "The " + FitKindName(review.Kind()) + " fit needs " + std::to_string(FitMinimumPoints(review.Kind())) +
                     " points in use.",
                 cmOK, hcMessageBox);
        return;
    }
    Refresh();
    // The callback may be left empty, and calling an empty std::function throws.
    if (changed) changed();
}

void TCalibrationWindow::ChooseFit() {
    review.SetKind(TFitKind(fitChoice->value));
    Refresh();
    if (changed) changed();
}

void TCalibrationWindow::HandleEvent(TEvent& event) {
    HandleAcceptKey(*this, event);
    if (event.what == evCommand) {
        switch (event.message.command) {
        case cmAddPoint:
        case cmRedoPoint:
            // The command becomes the result of the modal run; for a redo, Highlighted tells which
            // point is meant.
            EndModal(event.message.command);
            ClearEvent(event);
            return;
        case cmDropPoint:
            ClearEvent(event);
            DropOrTakeBack();
            return;
        case cmOK:
            // Without a fit the event is cleared and goes no further, so the window stays open and
            // gives the reason. With one, it goes on to TDialog below.
            if (!review.Figures().Fit.Fitted()) {
                ClearEvent(event);
                AlertBox("ERROR!", FitFaultText(review.Figures().Fit), cmOK, hcMessageBox);
                return;
            }
            break;
        default:
            break;
        }
    } else if (event.what == evBroadcast) {
        switch (event.message.command) {
        case cmFitChoice:
            ClearEvent(event);
            ChooseFit();
            return;
        case cmPointFocused:
            ClearEvent(event);
            ShowDropTitle();
            return;
        case cmListItemSelected:
            // A double click on a point takes it again.
            ClearEvent(event);
            EndModal(cmRedoPoint);
            return;
        default:
            break;
        }
    }
    TDialog::HandleEvent(event);
}
