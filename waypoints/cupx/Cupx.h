#pragma once
// CUPX files: an archive of waypoint pictures followed by an archive whose
// member "POINTS.CUP" is the CUP text of the waypoints. The size of the
// picture part is kept in the file's loaded-file record; saving keeps those
// bytes and replaces the points archive.
#include <cstdint>
#include <string>

class CStrm;
class CWpContainerBase;

// The largest CUP text and the largest picture taken into memory; a member
// stating or giving more is refused (a national CUP file of 50 000 points is
// about 5 MB).
inline constexpr uint32_t kCupxMostPointsBytes = 64u << 20;
inline constexpr uint32_t kCupxMostPictureBytes = 16u << 20;

// Reads "POINTS.CUP" (any letter case) of the file recorded under the file
// index and stores the picture part's size in that record. False, and
// nothing read, when the file holds no readable points member.
bool ReadCupx(CWpContainerBase& container, const std::wstring& path, int32_t& count, int32_t fileIndex);

// Writes the waypoints of the loaded CUPX file at path (for its first record
// also those without a file) as its new points archive. The new file is
// built beside the old one and then takes its place, so a failure leaves the
// old file as it was. False without a picture part or when anything fails.
bool WriteCupxPoints(CWpContainerBase& container, const std::wstring& path);

// Inflates the picture "PICS/<picture>" of the picture part (the first
// archiveOffset bytes) into the sink; a picture name with a folder part is
// refused. The answers of UnzipMember.
int ReadCupxPicture(const std::wstring& path, uint32_t archiveOffset, const std::wstring& picture, CStrm* sink);

// Pictures stored enciphered (RC5, whole 8-byte blocks): the points archive
// then carries their 16 key bytes as the member "PICS.KEY", which a save
// keeps. False, and the key untouched, for plain pictures.
inline constexpr uint32_t kCupxKeyBytes = 16;
bool ReadCupxPictureKey(const std::wstring& path, uint8_t key[kCupxKeyBytes]);
