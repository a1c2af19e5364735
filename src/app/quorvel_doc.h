// CQuorvelDoc: the document the single-document framework needs; the view holds the text.
#pragma once

class CArchive;

class CQuorvelDoc {
  public:
    CQuorvelDoc() = default;
    virtual ~CQuorvelDoc() = default;
    CQuorvelDoc(const CQuorvelDoc&) = delete;
    CQuorvelDoc& operator=(const CQuorvelDoc&) = delete;

    virtual bool OnNewDocument() { return true; }
    // Nothing to store or load: the view does its own file handling.
    virtual void Serialize(CArchive&) {}
    // Never set: the framework's own save prompt must never appear.
    bool IsModified() const { return false; }
};
