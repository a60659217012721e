#pragma once
// MD5 digests as lowercase hexadecimal text, texts and files that end with a
// 32-character digest tag, and whole-string base64.
#include <string>

#include "quorvel/util/JsonNode.h"

namespace QuorvelLib {

std::string getMd5(const std::string& s);
std::string getFileMd5(const char* path);

std::string cutMd5(const std::string& s);
std::string loadFileAndCutMd5(const char* path);
std::string getTailMd5FromFile(const char* path);
// The caller deletes the node (JsonUtils::deleteNode).
JSONNODE loadJsonMd5File(const char* path);

// Keyed tag: the key is inserted at position modulo the length of s.
std::string getMd5(const std::string& s, const std::string& key, int position);
std::string getStringWithMd5(const std::string& s, const std::string& key, int position);
std::string saveStringWithMd5(const std::string& s, const std::string& key, int position,
                              const char* path);
bool checkStringMd5IsValid(const std::string& s, const std::string& key, int position);
bool checkFileMd5IsValid(const char* path, const std::string& key, int position);

// Keyless tag: a salt sampled from s itself.
std::string getStringDefaultMd5(const std::string& s);
std::string appendStringDefaultMd5(const std::string& s);
bool checkStringDefaultMd5IsValid(const std::string& s);
bool checkFileDefaultMd5IsValid(const char* path);

// Plain base64 without line breaks.
std::string base64Encode(std::string& s);
std::string base64Decode(std::string& s);

}  // namespace QuorvelLib
