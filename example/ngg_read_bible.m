function corpus = ngg_read_bible()
%NGG_READ_BIBLE The King James Bible as a corpus for NGG_START.
%   corpus = ngg_read_bible() runs the `bible` program of Debian's package bible-kjv. Chapters are
%   the documents, six parts of the book the groups, and the testaments the periods.
%   corpus.vocabulary holds the words.

  firstBookOfPart = [1 6 18 23 40 45];  % law, history, poetry, prophets, gospels, letters
  firstBookOfNewTestament = 40;
  fewestChapters = 5;     % rarer words are dropped
  largestShare = 0.2;     % of the chapters; commoner words are dropped
  testChapterEvery = 10;

  [status, text] = system('bible -f Gen1:1-Rev22:21 < /dev/null');  % lines like "Ge1:1 In the"
  assert(status == 0, 'ngg:noBible', 'The example needs the program bible (package bible-kjv).');
  verses = regexp(text, '^(\d?[A-Za-z]+)(\d+):\d+ ([^\n]*)', 'tokens', 'lineanchors');
  verses = vertcat(verses{:});
  opensBook = [true; ~strcmp(verses(2:end, 1), verses(1:end - 1, 1))];
  opensChapter = opensBook | [true; ~strcmp(verses(2:end, 2), verses(1:end - 1, 2))];
  book = cumsum(opensBook);
  book = book(opensChapter)';
  chapters = numel(book);

  [tokens, verse] = splitIntoWords(verses(:, 3));
  chapterOfVerse = cumsum(opensChapter);
  chapter = chapterOfVerse(verse);
  [vocabulary, ~, id] = unique(tokens);
  spread = full(sum(sparse(chapter, id(:), 1) > 0, 1));
  kept = spread >= fewestChapters & spread <= largestShare * chapters & ...
         cellfun('length', vocabulary) > 2;
  newId = cumsum(kept);

  corpus.vocabulary = vocabulary(kept);
  corpus.V = numel(corpus.vocabulary);
  corpus.observed = accumarray(chapter(kept(id)), 1, [chapters, 1])';
  corpus.words = mat2cell(newId(id(kept(id))), 1, corpus.observed);
  corpus.group = sum(book >= firstBookOfPart', 1);
  corpus.period = 1 + (book >= firstBookOfNewTestament);

  for d = testChapterEvery:testChapterEvery:chapters  % hold out every second word
    corpus.words{d} = corpus.words{d}([1:2:end, 2:2:end]);
    corpus.observed(d) = ceil(corpus.observed(d) / 2);
  end
end

% The runs of letters in lower case, and the line that each is from.
function [tokens, line] = splitIntoWords(lines)
  text = lower(sprintf('%s\n', lines{:}));
  letter = text >= 'a' & text <= 'z';
  edges = diff([false, letter]);
  starts = find(edges == 1);
  tokens = mat2cell(text(letter), 1, find(edges == -1) - starts);
  linesBefore = cumsum(text == char(10));
  line = linesBefore(starts) + 1;
end
