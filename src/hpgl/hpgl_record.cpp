/*
 * Packs the dialog's values into its flat data record and unpacks them again. Both functions go
 * through the fields in one order with the same text lengths, so a change to one must be made in
 * the other.
 */
#include "hpgl/hpgl_record.h"

TDataRecord HpglRecord(const THpglParams& p) {
    TDataRecord r;
    r.PutWord(p.PaperSize)
        .PutString(p.MinX, HpglTextMax)
        .PutString(p.MinY, HpglTextMax)
        .PutString(p.MaxX, HpglTextMax)
        .PutString(p.MaxY, HpglTextMax)
        .PutWord(p.DeleteClose)
        .PutString(p.Tolerance, HpglTextMax)
        .PutWord(p.Rotate)
        .PutString(p.Scale, HpglTextMax)
        .PutString(p.OutputFile, FileNameMax);
    return r;
}

THpglParams HpglParamsFrom(const TDataRecord& r) {
    THpglParams p;
    // Carries the read position from field to field, so the reads cannot be reordered.
    size_t at = 0;
    p.PaperSize = r.GetWord(at);
    p.MinX = r.GetString(at, HpglTextMax);
    p.MinY = r.GetString(at, HpglTextMax);
    p.MaxX = r.GetString(at, HpglTextMax);
    p.MaxY = r.GetString(at, HpglTextMax);
    p.DeleteClose = r.GetWord(at);
    p.Tolerance = r.GetString(at, HpglTextMax);
    p.Rotate = r.GetWord(at);
    p.Scale = r.GetString(at, HpglTextMax);
    p.OutputFile = r.GetString(at, FileNameMax);
    return p;
}
