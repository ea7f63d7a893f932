#pragma once
#include <functional>

#include "digitizing/calibration_review.h"
#include "toolkit/dialog.h"
#include "toolkit/listviewer.h"

class TButton;
class TRadioButtons;
class TStaticText;

// The list of control points with their figures, one row a point.
class TControlPointList : public TListViewer {
public:
    TControlPointList(const TRect& bounds, TScrollBar* vScrollBar, const TCalibrationReview& review);
    std::string GetText(int item, int maxChars) override;
    void FocusItem(int item) override;

private:
    const TCalibrationReview& review;
};

// The "Calibration" window that follows the fourth point of Calibrate Map:
// the control points and the figures of the fit chosen (Projective,
// Affine, Similarity, and Axis on a setup of that kind), and the buttons
// Add point, Redo point and Drop point, Ok and Cancel. It fits the 80 x 24
// screen.
//
// Drop point and the fit choice are served in the window; Add point and
// Redo point end its modal run with cmAddPoint and cmRedoPoint, so that
// the prompt and the dialog they need run on their own, and the caller
// runs the window again after Refresh. Ok ends it only while there is a
// fit; otherwise it says why not.
class TCalibrationWindow : public TDialog {
public:
    // offerAxis adds the axis transform to the fit choice. changed is
    // called after every refit the window makes itself.
    TCalibrationWindow(TCalibrationReview& review, bool offerAxis, std::function<void()> changed);
    void HandleEvent(TEvent& event) override;
    // Shows the review as it is now.
    void Refresh();
    // The point highlighted in the list.
    size_t Highlighted() const;
    void Highlight(size_t point);

    static constexpr int Width = 78, Height = 20;

private:
    void DropOrTakeBack();
    void ChooseFit();
    void ShowDropTitle();

    TCalibrationReview& review;
    std::function<void()> changed;
    TControlPointList* list = nullptr;
    TRadioButtons* fitChoice = nullptr;
    TStaticText* rmsLine = nullptr;
    TStaticText* verdict = nullptr;
    TButton* dropButton = nullptr;
};
