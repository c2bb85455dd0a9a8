#!/usr/bin/env bash
# The documentation holds together: every relative link and picture in README.md and docs/*.md
# names a file that exists (and, for a page, a heading it has), every page can be reached from
# the README, and every option that `tolvara --help` lists is documented somewhere in them.
set -euo pipefail
tolvara=$1
cd "$(dirname "$0")/../.."
command -v python3 >/dev/null || { echo "python3 is missing"; exit 77; }
help=$("$tolvara" --help)

python3 - "$help" README.md docs/*.md <<'EOF'
import functools, os, re, sys

help_text, pages = sys.argv[1], sys.argv[2:]
faults = []

def prose(path):
    """The page without its fenced code blocks and inline code, line by line."""
    fenced = False
    for number, line in enumerate(open(path, encoding='utf-8'), 1):
        if line.lstrip().startswith('```'):
            fenced = not fenced
            continue
        if not fenced:
            yield number, re.sub(r'`[^`]*`', '', line)

@functools.cache
def anchors(path):
    """The anchors of a page's headings, made as the usual Markdown renderers make them."""
    seen, result, fenced = {}, set(), False
    for line in open(path, encoding='utf-8'):
        if line.lstrip().startswith('```'):
            fenced = not fenced
            continue
        m = None if fenced else re.match(r'#{1,6} (.*)', line)
        if m:
            slug = re.sub(r'[^\w\- ]', '', m.group(1).strip().lower()).replace(' ', '-')
            count = seen.get(slug, 0)
            seen[slug] = count + 1
            result.add(slug if count == 0 else f'{slug}-{count}')
    return result

link = re.compile(r'\]\(([^)\s]+)(?:\s+"[^"]*")?\)|^\[[^\]]+\]:\s+(\S+)')
linked = {}
for page in pages:
    base = os.path.dirname(page)
    for number, line in prose(page):
        for m in link.finditer(line):
            target = m.group(1) or m.group(2)
            if re.match(r'[a-z][a-z0-9+.-]*:', target):
                continue                          # a web address or mail link
            path, _, anchor = target.partition('#')
            resolved = os.path.normpath(os.path.join(base, path)) if path else page
            linked.setdefault(page, set()).add(resolved)
            if not os.path.exists(resolved):
                faults.append(f'{page}:{number}: {target}: no such file')
            elif anchor and resolved.endswith('.md') and anchor not in anchors(resolved):
                faults.append(f'{page}:{number}: {target}: no heading "{anchor}" in {resolved}')

reached, todo = {pages[0]}, [pages[0]]
while todo:
    for target in linked.get(todo.pop(), ()):
        if target in pages and target not in reached:
            reached.add(target)
            todo.append(target)
for page in pages:
    if page not in reached:
        faults.append(f'{page}: no link leads to it from {pages[0]}')

text = ''.join(open(page, encoding='utf-8').read() for page in pages)
for option in re.findall(r'^\s+(--[a-z][a-z-]*)', help_text, re.M):
    if not re.search(re.escape(option) + r'(?![a-z-])', text):
        faults.append(f'{option}: listed by --help but documented nowhere')

print('\n'.join(faults) if faults else f'{len(pages)} pages: every link and picture found, every page reached, every option documented')
sys.exit(1 if faults else 0)
EOF
