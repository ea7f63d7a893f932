/*
 * Starts GDAL once and routes its messages to the collector created last. Collectors form a stack
 * through their outer pointers, so they must be destroyed in the reverse order of their creation.
 * With no collector alive a message is dropped.
 */
#include "export/gdal_session.h"
#include "export/checked_files.h"
#include <mutex>
#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>

namespace {
std::mutex collectorLock;
TGdalMessages* collector = nullptr;

void CPL_STDCALL Collect(CPLErr level, CPLErrorNum, const char* text) {
    if (level == CE_Debug || level == CE_None) return;
    // Held while Add runs, so a collector cannot leave the stack in the middle of a message.
    std::lock_guard<std::mutex> hold(collectorLock);
    if (collector) collector->Add(level >= CE_Failure, text ? text : "");
}
}

void UseGdal() {
    static std::once_flag started;
    std::call_once(started, [] {
        CPLSetErrorHandler(Collect);
        CPLSetConfigOption("CPL_DEBUG", "OFF");
        GDALAllRegister();
    });
}

TGdalMessages::TGdalMessages() {
    UseGdal();
    std::lock_guard<std::mutex> hold(collectorLock);
    outer = collector;
    collector = this;
}

TGdalMessages::~TGdalMessages() {
    std::lock_guard<std::mutex> hold(collectorLock);
    collector = outer;
}

void TGdalMessages::Add(bool error, const char* text) {
    messages.push_back(PlainNames(text));
    // Tested before failed is set, so later errors do not replace the first.
    if (error && !failed) firstError = messages.back();
    failed = failed || error;
}

std::string TGdalMessages::First() const {
    if (failed) return firstError;
    return messages.empty() ? std::string() : messages.front();
}
