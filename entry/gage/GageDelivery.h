#pragma once
// Where a matched gage reading goes on from the record handling: into the
// data-entry form of the guest's document, and after every record a report
// of what became of it (the status bar and a sound).
#include "entry/gage/CommRecords.h"

struct CommGuest;

class GageDelivery {
public:
    virtual ~GageDelivery() = default;
    // One reading for guest `guest` (entry reading.guest of the guest list).
    virtual gage::Delivery Deliver(CommGuest& guest, const gage::GageReading& reading) = 0;
    // After the guests of one record were tried.
    virtual void ReportRecord(const gage::RecordOutcome& outcome) = 0;
    // A form of a port-7 guest still holds the readings of a subgroup whose
    // save was refused: the gage text file's lines wait until the user has
    // dealt with it.
    virtual bool HoldsFileData() { return false; }
    // A form of a port-7 guest would take a reading now (in New mode and,
    // under a HOT option, active): a line of the gage text file can be taken.
    virtual bool FileDataFormReady() { return true; }
};
