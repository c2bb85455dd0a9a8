#!/usr/bin/env bash
# The tag table is written back at exit only when it changed, so the files the game was
# started with survive whatever shape they are in: a configuration with its tag entry left
# out (the start level's path then stands where the tag file's did), a malformed tag file,
# and one whose reading stops early. Each is reported on standard error.
set -euo pipefail
tolvara=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

fresh_tree() {
    rm -rf "$dir/Assets"
    mkdir -p "$dir/Assets/Data/Levels"
    cp -r "$source_dir/Assets/Configurations" "$dir/Assets/"
    cp "$source_dir/Assets/Data/Levels/Empty.xml" "$dir/Assets/Data/Levels/"
    cat >"$dir/Assets/Configurations/EngineConfig.xml" <<'XML'
<?xml version="1.0"?>
<EngineConfig>
	<System>
		<Reserved value=" 0 " />
		<WindowConfig file="Assets/Configurations/WinConfig.xml" />
		<ResourceConfig file="Assets/Configurations/ResourceConfig.xml" />
		<EntityTags file="Assets/Configurations/EntityTags.xml" />
		<StartLevel file="Assets/Data/Levels/Empty.xml" />
	</System>
</EngineConfig>
XML
}
run() {
    (cd "$dir" && "$tolvara" --headless --frames 2 --fixed-dt 0.1 >"$dir/out" 2>"$dir/err") || {
        echo "tolvara exited with status $? ($1)"
        cat "$dir/out" "$dir/err"
        exit 1
    }
}
expect_unchanged() {
    cmp -s "$dir/before" "$dir/$1" || {
        echo "$2: $1 was rewritten"
        diff "$dir/before" "$dir/$1" | head -n 20
        exit 1
    }
}
expect_report() {
    grep -qF "$1" "$dir/err" || {
        echo "no report containing: $1"
        cat "$dir/err"
        exit 1
    }
}

# The tag entry left out: the level path is read as the tag file's; the level survives.
fresh_tree
sed -i '/<EntityTags/d' "$dir/Assets/Configurations/EngineConfig.xml"
cp "$dir/Assets/Data/Levels/Empty.xml" "$dir/before"
run "tag entry left out"
expect_unchanged Assets/Data/Levels/Empty.xml "tag entry left out"
expect_report '"StartLevel" where "EntityTags" was expected'

# A malformed tag file, and one with an element without attributes before a good tag.
for broken in '<EntityTags><Tag_ID id="A" red="1" green="2" blue="3" alpha="4"></EntityTags>' \
    '<EntityTags><Tag_ID id="A" red="1" green="2" blue="3" alpha="4"/><Gap/><Tag_ID id="B"/></EntityTags>'; do
    fresh_tree
    printf '%s\n' "$broken" >"$dir/Assets/Configurations/EntityTags.xml"
    cp "$dir/Assets/Configurations/EntityTags.xml" "$dir/before"
    run "broken tag file"
    expect_unchanged Assets/Configurations/EntityTags.xml "broken tag file"
    expect_report "will not be written back"
done

# A good tag file that nothing changed is left exactly as it was (its layout included).
fresh_tree
printf '<EntityTags>  <Tag_ID id="A" red="1" green="2" blue="3" alpha="4"/>  </EntityTags>\n' \
    >"$dir/Assets/Configurations/EntityTags.xml"
cp "$dir/Assets/Configurations/EntityTags.xml" "$dir/before"
run "unchanged tag file"
expect_unchanged Assets/Configurations/EntityTags.xml "unchanged tag file"
