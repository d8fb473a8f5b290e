/*
 * Keeps a link that is a file or a folder, as m_isFile says; a setter for the other kind changes
 * nothing and returns false.
 */
#include <lustrine/package/Manifests.h>

bool LinkGroup::setFolder(const HvString& folder) {
    if (!m_isFile) m_folder = folder;
    return !m_isFile;
}

bool LinkGroup::setFile(const HvString& className, const HvString& file, const HvString& fileType,
                        const HvString& createTime, const HvString& interopContent) {
    if (!m_isFile) return false;
    m_class = className;
    m_file = file;
    m_fileType = fileType;
    m_createTime = createTime;
    m_interopContent = interopContent;
    return true;
}

// Writes out for a file link too, so the caller must go by the result.
bool LinkGroup::getFolder(HvString& out) const {
    out = m_folder;
    return !m_isFile;
}

bool LinkGroup::getOfFile(const HvString& field, HvString& out) const {
    if (m_isFile) out = field;
    return m_isFile;
}
